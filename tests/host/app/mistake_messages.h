// The messages that tell a newcomer's mistakes in a template or its data at their place, in the
// words the troubleshooting page quotes each: the page has a row for every one.
#pragma once

namespace kivo_test {

struct QuotedMessage {
  int id;             // the message's resource id (the first, where it is made of several)
  const char *quoted; // how the page quotes it, from the start of a cell of "what you see"
};

inline constexpr QuotedMessage kMistakeMessages[] = {
    {40302, "The class has no attribute named Feild03. Did you mean Field03, ...? ... "
            "(AttributePrimary: Feild03)."},
    {52220, "The condition is not in prefix form: its operator comes first, then its two "
            "operands, each with its kind; ... (GeneralPredicate)."},
    {52221, "An operand does not start with its kind: ... an I's items too: SLeeds,SYork "
            "(GeneralPrimary)."},
    {52310, "A sort key is not written as it must be: ... count the colons before it (Key)."},
    {52222, "<code>*** Warning: The comment with the initials JD holds a command, yet its "
            "initials are no keyword, so it is read as a command's start:</code> ..."},
    {52223, "<code>*** Warning: The name People is opened a second time:</code> ..."},
    {52224, "<code>*** Warning: The file people.csv declares the field delimiter \",\", yet its "
            "first record holds none and seems split by \";\"</code> ..."},
};

} // namespace kivo_test
