// The Shop sample's parts over their sub-parts, a recursive REPEAT written as the rows of a
// table, and the report it gives (KIVO_SHOP_DATA names the sample's data).
#pragma once

#include <string>

namespace kivo_test {

// The sample's parts over their sub-parts written as the rows of a table, with a LIMIT on an
// assembly's count of parts (unless left out) and "End." after the table.
inline std::string recursiveRowsTemplate(bool assemblies = true) {
  const std::string parts = ":Shop:Part:Shop:Shop:Store:N=Parts:|Sub2:Shop:Part:Sub:Shop:Part:"
                            "N=SubParts:";
  const std::string master = "M:Sub" + parts + "TABLEINFO:A:0:";
  const std::string repeat = "R:Sub" + parts;
  const auto display = [](const std::string &object, const std::string &attribute) {
    const std::string command = "F:" + object + "::" + attribute + ":SAAA:";
    return "{{DISPLAY " + command + "}}X{{ENDDISP " + command + "}}";
  };
  // Only an assembly has a count of parts.
  const std::string assembly = "S:Asm:Shop:Assembly:Sub:Shop:Part::";
  const std::string count = "{{LIMIT " + assembly + "}} (assembly of " +
                            display("Asm:Shop:Assembly", "PartCount") + " parts){{ENDLIM " +
                            assembly + "}}";
  return "Parts{{OPEN C:Shop:Shop:Store:Database=${KIVO_SHOP_DATA}/shop.sqlite}}{{MASTER " +
         master + "}}\n|{{REPEAT " + repeat + "}}" + display("Sub:Shop:Part", "Name") +
         (assemblies ? count : "") + "|" + display("Sub:Shop:Part", "Price") + "{{ENDREP " +
         repeat + "}}\n{{ENDMAST " + master + "}}End.";
}

// The five parts, each on a row of the one table, the sub-parts under their assembly.
inline const char *const kPartRows = "Parts\n"
                                     "|Touring bicycle (assembly of 2 parts)|899.00|\n"
                                     "|Steel frame|349.00|\n"
                                     "|Wheel 28\" (assembly of 1 parts)|89.50|\n"
                                     "|Spoke|0.80|\n"
                                     "|Brass bell|12.00|\n"
                                     "End.\n";

} // namespace kivo_test
