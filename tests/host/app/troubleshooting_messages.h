// The messages the troubleshooting page must quote, by their numbers in the resource library: a
// message that can end a run, or one that is added or changed, lands with its row on the page.
#pragma once

namespace kivo_test {

// The messages that can end a run (a box, or the log's first message, which `kivo generate`
// says), with the warnings a first week meets.
inline constexpr int kMessagesThatEndARun[] = {
    40001, // The run wrote messages to its log. Show the log?
    40535, // The generation was not started.
    40440, // The OPEN command cannot be evaluated.
    40347, // The REPEAT has no END.
    40343, // The DISPLAY has no END.
    40344, // The LIMIT has no END.
    40346, // The MASTER END does not follow the END of its REPEAT.
    40348, // An END of a LIMIT has no LIMIT.
    40458, // This command is not expected here.
    40415, // A REPEAT must stand directly inside a MASTER region.
    52090, // The commands are nested more than ... deep
    40128, // The REPEAT cannot be evaluated:
    52132, // The file ... was not found at ...
    52134, // The folder ... was not found at ...
    52138, // ... is a folder, not a file.
    52139, // ... is a file, not a folder.
    52150, // The document ... is open in another program
    52152, // The setting ... is not set
    52154, // The DISPLAY of ... has no format
    52155, // The name of the domain is empty
    52156, // The name of the class is empty
    52157, // The name of the attribute or relationship is empty
    52158, // The command's text is cut short
    52159, // The name of an argument is empty
    52160, // No OPEN command before this one, and no REPEAT around it, has the name ...
    52180, // The pattern "..." cannot be used: and what follows it, one of these:
    52181, 52182, 52183, 52184, 52185, 52186, 52187, 52188, 52189, 52191,
    52190, // The file ... is not UTF-8 text throughout
    52195, // A REPEAT over the rows of a table in a cell
    52196, // The ENDREP before the row's last cell
    52197, // A table in the repeated row
    52210, // A REPEAT over a table row that goes down levels, in place
    52199, // A table that goes on after the repeated row
    52200, // Text after the ENDREP in the row's last cell
    40394, // ... was not found. (a domain, relationship or attribute)
    40240, // The class ... does not exist in the domain ...
    52308, // The class ... has no argument named ...
    52310, // A sort key is not written as it must be
    52311, // The DISPLAY's format does not start with a kind of value
    52312, // The format's letters are not those its kind takes
    52313, // The comment with the initials ... is not read as a command
    52314, // The file ... names no field delimiter
};

// The messages added or changed since: append each one's number here, one a line, as it lands.
inline constexpr int kNewAndChangedMessages[] = {
    40394, // `kivo schema` tells an unknown domain as a generation does
    40240, // `kivo schema` tells an unknown class as a generation does
    40302, // An attribute's typo in a condition is told as in a DISPLAY
    52220, // A condition not in prefix form
    52221, // An operand without its kind
    52222, // A command under initials that are no keyword
    52223, // A name opened a second time
    52224, // A file split by another delimiter than it declares
    52215, // Records that share a key around a nested region, in place
};

} // namespace kivo_test
