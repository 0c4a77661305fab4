// The logins the repository facade keeps for the process: the pending login that the remote
// report hands over, and the user names and passwords accepted so far, each under the locator
// text of the container it opens. Both live in memory only and are never written anywhere.
// Also the masking that keeps passwords out of every text the system shows or stores.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The remote-report entry's login for the next opening in a repository domain.
void setTALQLocator(const char *domainName);
void setTALQUserName(const char *userName);
void setTALQPassword(const char *password);

// When a pending login is waiting for the domain, hands over its user name and password, forgets
// the domain and wipes the password, and answers true.
bool takePendingLogin(const KivoString &domainName, KivoString &userName, KivoString &password);

void rememberCredentials(const KivoString &key, const KivoString &userName,
                         const KivoString &password);
// False, with the outputs untouched, when nothing is stored under the key.
bool lookupCredentials(const KivoString &key, KivoString &userName, KivoString &password);
// The first remembered login whose key names the same container as the locator text: the same
// fields before the second "|" once user name and password are blanked.
bool lookupContainerCredentials(const KivoString &locatorText, KivoString &userName,
                                KivoString &password);
// Forgets every remembered and pending login (a test's fresh start).
void forgetCredentials();

// The text with the value of every password in it written as "****": the "Password=" arguments
// of locator texts (up to the next ";" or "|") and the ",Password=" part of a remote-report
// locator (to the end); names compared ignoring case.
[[nodiscard]] KivoString maskLocatorText(const KivoString &text);
// The locator text with the values of its user-name and password arguments emptied.
[[nodiscard]] KivoString blankLocatorCredentials(const KivoString &text);
// The locator text with the user name and password put in place of those arguments' values,
// escaped as locator texts escape values.
[[nodiscard]] KivoString fillLocatorCredentials(const KivoString &text, const KivoString &userName,
                                                const KivoString &password);
// Overwrites the text's bytes before it is emptied.
void wipeText(KivoString &text);
