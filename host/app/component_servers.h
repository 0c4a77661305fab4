// The component servers that an installation registers beside the add-in: the repository
// session ("TALQCore.Session") and the XML generator ("XMLGen.XMLGenerate"), each a library in
// the program's lib folder. The host program registers those not registered yet when it starts.
#pragma once

namespace host::app {

void registerComponentServers();

} // namespace host::app
