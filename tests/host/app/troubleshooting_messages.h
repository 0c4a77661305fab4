// The messages the troubleshooting page must quote, by their numbers in the resource library: a
// message that can end a run, or one that is added or changed, lands with its row on the page.
// The page quotes each one's lead; where an entry gives the words of its row, the row holds them
// as they stand.
#pragma once

namespace kivo_test {

struct TroubleshootingMessage {
  // The message's resource id (the first, where it is made of several).
  int id;
  // The page's words for it, from the start of a cell of "what you see", markup and all; none
  // where its lead is enough.
  const char *quoted = nullptr;
};

inline constexpr TroubleshootingMessage kTroubleshootingMessages[] = {
    // The messages that can end a run (a box, or the log's first message, which `kivo generate`
    // says), with the warnings a first week meets.
    {40001}, // The run wrote messages to its log. Show the log?
    {40535}, // The generation was not started.
    {40440}, // The OPEN command cannot be evaluated.
    {40347}, // The REPEAT has no END.
    {40343}, // The DISPLAY has no END.
    {40344}, // The LIMIT has no END.
    {40346}, // The MASTER END does not follow the END of its REPEAT.
    {40601}, // The report made in place was not saved, as its commands do not pair: ...
    {40602}, // The report made in place was not saved, as its regions are not those ...
    {40603}, // The report made in place was not saved, as a row of its tables is not ...
    {40348}, // An END of a LIMIT has no LIMIT.
    {40458}, // This command is not expected here.
    {40415}, // A REPEAT must stand directly inside a MASTER region.
    {52090}, // The commands are nested more than ... deep
    {40128}, // The REPEAT ... cannot be evaluated.
    {52132}, // The file ... was not found at ...
    {52134}, // The folder ... was not found at ...
    {52138}, // ... is a folder, not a file.
    {52139}, // ... is a file, not a folder.
    {52150}, // The document ... is open in another program
    {52152}, // The setting ... is not set
    {52154}, // The DISPLAY of ... has no format
    {52155}, // The name of the domain is empty
    {52156}, // The name of the class is empty
    {52157}, // The name of the attribute or relationship is empty
    {52158}, // The command's text is cut short
    {52159}, // The name of an argument is empty
    {52160}, // No OPEN command before this one, and no REPEAT around it, has the name ...
    {52180}, // The pattern "..." cannot be used:
    {52181}, // and what follows it, one of these ten (to 52191):
    {52182},
    {52183},
    {52184},
    {52185},
    {52186},
    {52187},
    {52188},
    {52189},
    {52191},
    {52190}, // The file ... is not UTF-8 text throughout
    {52195}, // A REPEAT over the rows of a table in a cell
    {52196}, // The ENDREP before the row's last cell
    {52197}, // A table in the repeated row
    {52210}, // A REPEAT over a table row that goes down levels, in place
    {52199}, // A table that goes on after the repeated row
    {52200}, // Text after the ENDREP in the row's last cell
    {52201}, // Kept rows in place whose cells differ from the REPEAT's row
    {40394}, // ... was not found. (a domain, relationship or attribute; `kivo schema` tells an
             // unknown domain as a generation does)
    {40240}, // The class ... does not exist in the domain ... (`kivo schema` too)
    {52308}, // The class ... has no argument named ...
    {52310, "A sort key is not written as it must be: ... count the colons before it (Key)."},
    {52311}, // The DISPLAY's format does not start with a kind of value
    {52312}, // The format's letters are not those its kind takes
    {52313}, // The comment with the initials ... is not read as a command
    {52314}, // The file ... names no field delimiter

    // The messages added or changed since: append each one here, as it lands, with the words of
    // its row where the lead alone would let a row cut short pass.
    {40302, "The class has no attribute named Feild03. Did you mean Field03, ...? ... "
            "(AttributePrimary: Feild03)."},
    {52220, "The condition is not in prefix form: its operator comes first, then its two "
            "operands, each with its kind ... Most often a colon too few or too many moved "
            "another field there: count the colons."},
    {52221, "An operand does not start with its kind: ... an I's items too: SLeeds,SYork "
            "(GeneralPrimary)."},
    {52222, "<code>*** Warning: The comment with the initials JD holds a command, yet its "
            "initials are no keyword, so it is read as a command's start:</code> ..."},
    {52223, "<code>*** Warning: The name People is opened a second time:</code> ..."},
    {52224, "<code>*** Warning: The file people.csv declares the field delimiter \",\", yet its "
            "first record holds none and seems split by \";\"</code> ..."},
    {52215}, // Records that share a key around a nested region, in place
    {52355, "The LIMIT's condition ends before its text does: "
            "\"==A:FileSys:FileRecord::Field03:SHull\" is left after it. ... (Stipulator)."},
    {40209, "The name People stands for objects of class File, yet the class written after it is "
            "another: write File there, or name a command whose objects are of the class written "
            "(Replicator)."},
    {40271}, // The REPEAT's path has no step to many objects
    {52354, "The sort key's flag n is not one there is: ... (Key)."},
    {52357, "The name of the attribute is empty: write one of its class's attributes there; kivo "
            "schema FileSys FileRecord lists its attributes and relationships."},
    {52358, "The REPEAT's name is empty: write after its R: the name the commands inside it use "
            "for its objects, ... (Replicator)."},
    {52230}, // The document ... is open with changes that were not saved
    {52370, "<code>*** Warning: The file people.csv is split at \",\", and one of its records has "
            "3 fields, so Field09 shows &lt;FIELD INDEX OUT OF RANGE&gt; there:</code> ..."},
    {52372, "<code>*** Warning: The file people.csv keys its records by the header line "
            "\"#KEY_FIELDS 9\", yet one of its records has 5 fields, so its key is &lt;INVALID "
            "UNIQUE KEY&gt;:</code> ..."},
    {52374, "<code>*** Warning: The file people.csv starts its records with the line \"# "
            "FIELD_DELIMITER ,\", which is meant as a header line, yet a header line has no blank "
            "after \"#\": write it \"#FIELD_DELIMITER ,\".</code>"},
    {52376, "<code>*** Warning: The OPEN Doc gives its argument Filename, a file name, the text "
            "FullName of FileSys File, which is read as a file name:</code> ..."},
    {52378, "<code>*** Warning: The WriteImage \"chapter.docx\" names no element of a document, "
            "so the OPEN stands for none and its values are empty:</code> ..."},
    {52379, "<code>*** Warning: The comment with the initials ENDDISPLAY holds a command, yet its "
            "initials are no keyword; as they begin with END, it acts as its command's "
            "END:</code> ..."},
    {52380, "The attribute Priority is a text attribute of a repository, as all of them are, "
            "whatever they hold: write an S format, such as SAAA (NumberModifier)."},
    {52381, "The condition compares a text with a number: the attribute is a text attribute of a "
            "repository, as all of them are, whatever they hold; compare it with S and a text, "
            "such as S30."},
    {40598, "The generation was cancelled before the report was made; the file under its name was "
            "not touched."},
    {52153, "The condition compares a text with a truth value: ..."},
    {52382, "The sort order starts with a colon, or U: to drop repeats, not with "
            "\"NR:FileSys:FileRecord::Field05\": ... (Ordering)."},
    {52383, "The REPEAT's condition ends before its text does: "
            "\"==A:FileSys:FileRecord::Field03:SHull\" is left after it, ... (Replicator)."},
    {52384, "The sort key ends with its attribute Field02, yet \"R\" follows it: ... (Key)."},
    {52385, "The condition reads SimpleName, which only objects of class DirectoryObject, "
            "Directory or File have, yet the command's objects are of class FileRecord, neither "
            "above nor below those in the inheritance, so none of them has it: ... "
            "(GeneralPredicate)."},
    {52386, "The sort key reads SimpleName, which only objects of class DirectoryObject, "
            "Directory or File have, yet the command's objects are of class FileRecord, ... "
            "(Key)."},
    {52387}, // the second half of 52385 and 52386
    {52388, "<code>*** Warning: The condition reads Text, which only objects of class File have, "
            "and none of the objects it tested here is one, so it compared none of them:</code> "
            "..."},
    {52389, "<code>*** Warning: The sort key reads Text, which only objects of class File have, "
            "and none of the objects it sorted here is one, so they keep the order they came "
            "in:</code> ..."},
    {40357, "The picture cannot be evaluated: ...: The domain Shop returned no picture for the "
            "attribute Picture of the Part with Code=SPOKE-1, so the report shows none there."},
    {52401, "The value cannot be evaluated: F::FileSys:FileRecord::Field02:SAAA: The command "
            "names no OPEN or REPEAT: the name after its first colon is empty. ..."},
    {52402, "The OPEN command cannot be evaluated: The OPEN's name is empty: write after its C: "
            "the name the commands after it use for its object, ... (Connector)."},
    {52403, "<code>*** Warning: The comment with the initials DISPLAY holds no command: its text "
            "starts with a blank,</code> ..."},
    {52404, "<code>*** Warning: The comment with the initials DISPLAY holds no command: its text "
            "starts with a small letter,</code> ..."},
    {52405, "The OMIT names the REPEAT Files, yet no MASTER of that name follows it: ..."},
    {52406,
     "The OTHERWISE names the REPEAT Files, yet no MASTER of that name comes before it: ..."},
    {40134, "The REPEAT that this OMIT or OTHERWISE refers to cannot be evaluated: ..."},
    {52407, "The class has no attribute named Nme. Did you mean Due? The class's attributes are "},
    {52410, "<code>*** Warning: The file people.csv names no field delimiter: its line "
            "\"#FIELD_DELIMITER\" gives none it can take, so its records are split at "
            "blanks,</code> ..."},
    {52415, "<code>kivo: dialog: Plan.docx: OPEN People: FileSys File [Cancel]: nobody was there "
            "to answer it</code> ..., then <code>*** The OPEN People gives no value to Filename, "
            "and the question for it was cancelled, so the generation was not started:</code> "
            "..."},
    {52414, "<code>*** Warning: The OPEN People gives its argument Filename more than once, and "
            "only its first value is taken:</code> ..."},
    {52412, "<code>*** Warning: The comment with the initials DISPLAY holds no command: its text "
            "starts with \"D:\",</code> ..."},
    {52416, "The text SLe in the condition ends at a colon, and \"eds\" after it is left over: "
            "..."},
    {52417, "The REPEAT's text goes on after a | with \"York\", which is no REPEAT's text: ..."},
    {52421, "The attribute operand names no attribute: the place of its name, after its path, "
            "is empty. ... count the colons, ..."},
    {40441, "The REPEAT over the Records of People cannot be evaluated: ..."},
    {52440, "The row added under the row \"P2 Bob\" of the REPEAT Row would go with that row, "
            "whose record is gone. Move it under a row that stays, or delete it, and generate "
            "again."},
    {52441, "The region written for the record P2 has lost its LINK comment, where the region "
            "starts: an edit deleted or moved the text it stood in. Undo that edit, or generate "
            "the report anew from its template."},
    {52442, "The region written for the record P2, which starts here, lost a comment to an edit "
            "(its ENDLINK, a DISPLAY or ENDDISP in it) or its cells merged with another record's. "
            "Undo that edit, or generate the report anew from its template."},
    {52443, "The paragraph added after the region \"P2 Bob\" of the REPEAT Name would go with "
            "that region, whose record is gone. Move it after a region that stays, or delete it, "
            "and generate again."},
    {52450, "The REPEAT Row has lost its REPEAT comment, which the report keeps hidden: an edit "
            "deleted it, most likely with the table it stood in, and its ENDREP is left here. Undo "
            "that edit, or generate the report anew from its template."},
    {52211, "The repeated table row holds a table in a cell, which a document generated in place "
            "cannot keep for the next run yet."},
    {52212, "A cell of the row a run wrote for a record holds a table, which the next run would "
            "lose as it writes that row again from the template's."},
    // Every failure of a command's text has its words' row too: stored_form_words.h.
};

} // namespace kivo_test
