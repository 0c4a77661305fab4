// The peer's side of the generation benchmark: fills the paragraph-loop template with the records
// of a delimited file ("#" header lines, then "a,b,c" lines) and writes the report.
// Usage: node generate.js TEMPLATE.docx RECORDS.csv REPORT.docx
// Prints the milliseconds spent after start-up (reading, filling, writing).
'use strict';
const fs = require('fs');
const PizZip = require('pizzip');
const Docxtemplater = require('docxtemplater');

const [templatePath, recordsPath, reportPath] = process.argv.slice(2);
const started = process.hrtime.bigint();
const records = [];
for (const line of fs.readFileSync(recordsPath, 'utf8').split('\n')) {
  if (line === '' || line.startsWith('#')) continue;
  const [a, b, c] = line.split(',');
  records.push({ a, b, c });
}
const doc = new Docxtemplater(new PizZip(fs.readFileSync(templatePath)), {
  paragraphLoop: true,
});
doc.render({ records });
fs.writeFileSync(reportPath, doc.getZip().generate({ type: 'nodebuffer', compression: 'DEFLATE' }));
console.log(Number(process.hrtime.bigint() - started) / 1e6);
