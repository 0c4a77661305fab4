// A document given what a file may hold beside its body, as another word processor could have
// left it: a header and a footer, numbering, its last page turned landscape, a custom property
// ("Client": "Acme") and a custom XML part.
#pragma once

#include "host/word/docx/docx_document.h"
#include "host/word/docx/relationships.h"

#include <filesystem>
#include <regex>
#include <string>

namespace kivo_test {

// Rewrites the file in place in two passes: first raw package parts, then the document model for
// the property and the XML part. The main text must already contain a plain "<w:sectPr>" tag
// without attributes and, in its last section, a page size giving width before height.
inline void addPartsBesideBody(const std::filesystem::path &file, const std::string &headText,
                               const std::string &footText) {
  using namespace host::word::docx;
  {
    // The block ends the package's life before the same file is opened again below.
    Package package = Package::open(file);
    std::string main = package.bytes("word/document.xml");
    // The last section properties are the body's own. The references go directly behind the
    // opening tag because the schema wants them ahead of the page size.
    const std::size_t section = main.rfind("<w:sectPr>") + std::string("<w:sectPr>").size();
    main.insert(section, R"(<w:headerReference w:type="default" r:id="rIdHead"/>)"
                         R"(<w:footerReference w:type="default" r:id="rIdFoot"/>)");
    // Searched after the insertion, which has shifted the text behind it.
    const std::size_t page = main.rfind("<w:pgSz");
    const std::size_t pageEnd = main.find("/>", page) + 2;
    std::smatch size;
    // Needs a name of its own: the match results point into this string and are read further down.
    const std::string portrait = main.substr(page, pageEnd - page);
    std::regex_search(portrait, size, std::regex(R"re(w:w="(\d+)" w:h="(\d+)")re"));
    // Width and height trade places: 11906 by 16838 becomes 16838 by 11906. Any other attribute of
    // the old element is dropped.
    main.replace(page, pageEnd - page,
                 "<w:pgSz w:w=\"" + size[2].str() + "\" w:h=\"" + size[1].str() +
                     "\" w:orient=\"landscape\"/>");
    package.setBytes("word/document.xml", main);
    // Each part is an XML document of its own and must declare the prefix itself.
    const std::string wordNs =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    package.setBytes("word/header1.xml",
                     "<w:hdr " + wordNs + "><w:p><w:r><w:t>" + headText +
                         "</w:t></w:r></w:p></w:hdr>",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
    package.setBytes("word/footer1.xml",
                     "<w:ftr " + wordNs + "><w:p><w:r><w:t>" + footText +
                         "</w:t></w:r></w:p></w:ftr>",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    package.setBytes(
        "word/numbering.xml",
        "<w:numbering " + wordNs +
            R"(><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/>)"
            R"(</w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
            "</w:numbering>",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    // The two ids must equal those in the references inserted above. Numbering is found by its
    // relationship type, so no fixed id is needed.
    Relationships &related = package.relationships("word/document.xml");
    related.add({"rIdHead", reltype::kHeader, "header1.xml", false});
    related.add({"rIdFoot", reltype::kFooter, "footer1.xml", false});
    related.add(reltype::kNumbering, "numbering.xml");
    package.save(file);
  }
  OpenedDocx opened = openDocx(file);
  opened.document->properties.custom.push_back(
      {u"Client", host::word::property_type::String, std::u16string(u"Acme")});
  opened.document->customXmlParts.push_back(
      {u"<orders xmlns=\"urn:example:orders\"><order/></orders>", u"urn:example:orders",
       "{6F2C5E0A-3B1D-4C8E-9A7B-2D4E6F8A0B1C}"});
  saveDocx(*opened.document, opened.package, file);
}

} // namespace kivo_test
