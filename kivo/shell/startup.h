// Start-up and shut-down of the add-in. Two roads may both run in one Word process: the macro
// road (Word loads the library and calls wdAutoOpen, at unload wdAutoRemove) and the add-in road
// (the add-in object runs initializeAddIn for the first template document). The folder, log and
// domain steps run once per process whichever road comes first; each road keeps its other steps.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"

#include <map>
#include <string>

// The add-in road's start-up; the add-in object has already connected to Word.
void initializeAddIn(host::com::ComPtr<host::word::automation::Application> application);

// Help-topic names (the texts of the topic strings) to their topic ids, filled by start-up.
[[nodiscard]] std::map<std::string, int> &helpTopicMap();
// The topic id of the name; a name the map lacks is entered with id 0.
[[nodiscard]] int helpTopicId(const std::string &name);

// The string ids whose texts name the exported functions registered as Word commands, in the
// order of registration.
inline constexpr int kWordCommandNameIds[24] = {569, 566, 567, 570, 568, 571, 572, 573,
                                                574, 575, 576, 577, 578, 579, 580, 581,
                                                583, 582, 585, 586, 588, 584, 589, 590};
// The help topics entered by both roads, in this order.
inline constexpr int kHelpTopicIds[13] = {60021, 60022, 60023, 60024, 60025, 60026, 60027,
                                          60028, 60029, 60030, 60032, 60034, 60033};

extern "C" {
// The macro road: 1 when start-up completed, 0 when the resource library could not be loaded
// or registering the Word commands failed.
short wdAutoOpen(short moduleId);
// Shut-down: cleans and deletes the domains and releases the repository session.
short wdAutoRemove();
}
