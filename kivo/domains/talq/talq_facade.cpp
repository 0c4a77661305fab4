/*
 * Opens repository artifacts and answers questions about them, with the object cache in front of
 * the session. resolveArtifact does the main work: it turns a class and its arguments into a
 * locator text, looks in the cache, adds a known login, opens the text and asks the user if the
 * session still wants a login. openArtifact and openTopContainer wrap it and turn what it throws
 * into a status, while artifactForObjectId starts from an id and throws to its caller. The locator
 * text that serves as cache key or goes back to the caller is the masked form, not the one used
 * for opening.
 */
#include "kivo/domains/talq/talq_facade.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"

#include <optional>

using namespace host::com;
using namespace host::talq;

namespace {

// These two codes ask for a login. Any other code goes on to checkTALQ in openText.
bool isLoginNeeded(HRESULT code) { return code == E_ACCESSDENIED || code == E_PENDING; }

// The session's refusal as the COM error it reported, description included.
ComError refusal(HRESULT code, TALQSession *session) {
  // Raising and catching the error at once turns the code into an object that can be kept. This
  // has to follow the refused call directly, because COM keeps the error description per thread
  // and a later call may replace it.
  try {
    raiseComError(code, session, TALQSession::iid);
  } catch (const ComError &error) {
    return error;
  }
}

// Opens the text; a refusal that asks for a login is answered in `refused`, any other failure
// raises the COM error.
TALQArtifactPtr openText(TALQSession *session, const KivoString &text,
                         std::optional<ComError> &refused) {
  if (session == nullptr)
    raiseComError(E_POINTER);
  // Removes the refusal of an earlier attempt. The caller can then tell the outcomes apart: an
  // artifact, null with `refused` set when a login is wanted, or null with `refused` empty when
  // the session gave none.
  refused.reset();
  TALQArtifactPtr artifact;
  const Bstr locator = kivoStringToBstr(text);
  const HRESULT code = session->Open(locator.get(), artifact.put());
  if (isLoginNeeded(code)) {
    refused = refusal(code, session);
    return nullptr;
  }
  checkTALQ(code, session);
  return artifact;
}

// Asks for a login until the repository takes one: the artifact, or null when the dialog ended
// with neither OK nor Cancel. Cancel throws status 64. `open` tries one login.
template <class Open>
TALQArtifactPtr loginLoop(const KivoString &caption, KivoString &userName, KivoString &password,
                          Open open) {
  for (;;) {
    // User name and password go in and out by reference: the next prompt receives the last entry,
    // and after success the caller finds the accepted login in them.
    const int answer = runLoginPrompt(caption, userName, password);
    if (answer == kLoginCancelled)
      throw KivoStatus(64, kMsgTalqOpenFailed);
    if (answer != kLoginAccepted)
      return nullptr;
    std::optional<ComError> refused;
    TALQArtifactPtr artifact = open(refused);
    if (artifact)
      return artifact;
    // Null without a refusal means that the login was not the trouble, so asking again would not
    // help. Only a refusal is shown and leads to another round.
    if (!refused)
      return nullptr;
    showMessage(describeComError(*refused), 0, -1);
  }
}

// Mode 2 opens by identity, the others by key. Together with cachesUnderLocator this gives, for
// mode 1, a key locator and cache entries under both locator text and object id; for mode 2, an
// identity locator and an entry under the object id only.
int locatorModeFor(int openingMode) { return openingMode == 2 ? kIdentityLocator : kKeyLocator; }

bool cachesUnderLocator(int openingMode) { return openingMode == 1 || openingMode == 3; }

// Rethrows a failure of the session as status 63 with message 55315.
template <class Body> auto sessionGuard(Body body) {
  try {
    return body();
  } catch (const ComError &error) {
    throw comFailure(kMsgTalqSessionOpenFailed, error);
  } catch (const KivoStatus &) {
    // Must stand before the catch-all: a status such as the 64 that loginLoop throws on Cancel
    // would otherwise be replaced by a general session failure.
    throw;
  } catch (...) {
    throw otherFailure(kMsgTalqSessionOpenFailed);
  }
}

} // namespace

KivoTALQFacade &KivoTALQFacade::instance() {
  static KivoTALQFacade facade;
  return facade;
}

// Reports failures by throwing, so callers wrap it in guardTALQ. The artifact may already be set
// when a later step throws, which is why both callers reset their result on a bad status.
void KivoTALQFacade::resolveArtifact(int mode, const KivoClass &objectClass,
                                     const KivoArgumentValues &arguments,
                                     TALQArtifactPtr &artifact, KivoString &outLocator) {
  TALQObjectCache &cache = talqObjectCache();
  const int locatorMode = locatorModeFor(mode);
  const KivoString folder = getCurrentDocumentFolder();
  const ComPtr<TALQLocator> locator = newLocator(objectClass, locatorMode);
  fillLocatorArguments(locator.get(), arguments, folder, {}, {});
  // What is opened may carry a password; what the caller keeps never does.
  KivoString opening = locatorText(locator.get(), locatorMode);
  outLocator = maskLocatorText(opening);
  // The search uses the masked text, so locators that differ only in their password share one
  // entry: "Password=abc;" and "Password=xyz;" both become "Password=****;". A hit needs neither a
  // login nor a session.
  if (TALQArtifact *cached = cache.find(outLocator)) {
    artifact = cached;
    return;
  }

  // Stays empty for a class without login arguments, and that later keeps the login dialog from
  // being shown for it.
  KivoString key;
  if (objectClass.hasLoginArguments()) {
    key = credentialKey(locator.get(), locatorMode);
    KivoString userName;
    KivoString password;
    // A pending login goes before a remembered one. It is handed over only once, so it is stored
    // under the key at once for later openings.
    if (takePendingLogin(objectClass.getDomain().getName(), userName, password))
      rememberCredentials(key, userName, password);
    else
      lookupCredentials(key, userName, password);
    // One of the two is enough, as a login may have an empty password. The text is then built
    // again with the login in it, and since the user name is not masked, the cache has to be
    // searched a second time under the new text.
    if (!userName.isEmpty() || !password.isEmpty()) {
      opening = makeLocatorText(objectClass, arguments, locatorMode, folder, userName, password);
      outLocator = maskLocatorText(opening);
      wipeText(password);
      if (TALQArtifact *cached = cache.find(outLocator)) {
        artifact = cached;
        wipeText(opening);
        return;
      }
    }
  }

  const TALQSessionPtr session = getTALQSession();
  std::optional<ComError> refused;
  // A refusal does not throw here: it leaves the artifact null and `refused` set, which leads to
  // the dialog below.
  artifact = sessionGuard([&] { return openText(session.get(), opening, refused); });
  wipeText(opening);
  if (refused && !key.isEmpty()) {
    // Fresh variables, so the dialog starts empty rather than with the login just refused.
    KivoString userName;
    KivoString password;
    try {
      // The lambda captures user name and password by reference, so each round builds its text
      // from what the dialog has just returned. outLocator follows each attempt and in the end
      // matches the text that opened the artifact.
      artifact = loginLoop(objectClass.getDomain().getAlias(), userName, password,
                           [&](std::optional<ComError> &no) {
                             return sessionGuard([&] {
                               KivoString typed = makeLocatorText(objectClass, arguments,
                                                                  locatorMode, folder, userName,
                                                                  password);
                               outLocator = maskLocatorText(typed);
                               TALQArtifactPtr opened = openText(session.get(), typed, no);
                               wipeText(typed);
                               return opened;
                             });
                           });
    } catch (const KivoStatus &) {
      // Cancelled: nothing of the attempt is left for the caller.
      outLocator.clear();
      artifact.reset();
      wipeText(password);
      // Not only Cancel arrives here: a failure within an attempt does too, as the status that
      // sessionGuard made of it.
      throw;
    }
    // A typed login is kept only once the repository has given an artifact for it.
    if (artifact)
      rememberCredentials(key, userName, password);
    wipeText(password);
  }

  // Also the end for a refusal in a class without login arguments, and for a dialog closed with
  // neither OK nor Cancel. The text in the status is the masked one.
  if (!artifact)
    throw KivoStatus(55, loadString(kMsgTalqNoArtifact), outLocator);
  if (cachesUnderLocator(mode))
    cache.add(outLocator, artifact.get(), true);
  KivoStatus status;
  const KivoString id = getObjectId(artifact.get(), status);
  cache.add(id, artifact.get(), false);
  if (!status.isOk())
    throw status;
}

TALQArtifactPtr KivoTALQFacade::openArtifact(int mode, const KivoClass &objectClass,
                                             const KivoArgumentValues &arguments,
                                             KivoString &locatorText, KivoStatus &status) {
  TALQArtifactPtr artifact;
  guardTALQ(status, kMsgTalqOpenFailed, true,
            [&] { resolveArtifact(mode, objectClass, arguments, artifact, locatorText); });
  // resolveArtifact can fail after the opening, for instance when the object id cannot be read;
  // the artifact is then withheld so that a bad status comes with null.
  if (!status.isOk())
    artifact.reset();
  return artifact;
}

TALQArtifactPtr KivoTALQFacade::openTopContainer(int mode, const KivoClass &objectClass,
                                                 const KivoArgumentValues &arguments,
                                                 KivoStatus &status) {
  TALQArtifactPtr container;
  guardTALQ(status, kMsgTalqTopContainerFailed, true, [&] {
    TALQArtifactPtr artifact;
    KivoString locatorText;
    resolveArtifact(mode, objectClass, arguments, artifact, locatorText);
    container = topContainerOf(artifact.get());
  });
  if (!status.isOk())
    container.reset();
  return container;
}

// Tries the cache, then the plain id, then the remembered login and last the dialog, each step
// only if the one before gave no artifact. There is no status parameter: failures leave as a
// thrown KivoStatus.
TALQArtifactPtr KivoTALQFacade::artifactForObjectId(const KivoString &objectId,
                                                    const KivoClass &objectClass) {
  if (TALQArtifact *cached = talqObjectCache().find(objectId))
    return TALQArtifactPtr(cached);
  return sessionGuard([&] {
    const TALQSessionPtr session = getTALQSession();
    std::optional<ComError> refused;
    TALQArtifactPtr artifact = openText(session.get(), objectId, refused);
    if (refused) {
      // An id carries no password: reopen it with the login remembered for its container, or
      // with one the user types.
      KivoString userName;
      KivoString password;
      // The match is made on the container, not on the whole id: ids reading "X|Y|1" and "X|Y|2"
      // agree before the second "|", so a login remembered for one also serves the other.
      if (lookupContainerCredentials(objectId, userName, password)) {
        KivoString typed = fillLocatorCredentials(objectId, userName, password);
        std::optional<ComError> again;
        // A refusal of the remembered login goes into `again` and leaves the artifact null, so the
        // dialog follows. The first refusal stays in `refused` for the case that nothing helps.
        artifact = openText(session.get(), typed, again);
        wipeText(typed);
        wipeText(password);
      }
      if (!artifact && objectClass != KivoClass::undefinedClass() &&
          objectClass.hasLoginArguments()) {
        // Removes the remembered user name that was refused, so the dialog starts empty.
        userName.clear();
        artifact = loginLoop(objectClass.getDomain().getAlias(), userName, password,
                             [&](std::optional<ComError> &no) {
                               KivoString typed =
                                   fillLocatorCredentials(objectId, userName, password);
                               TALQArtifactPtr opened = openText(session.get(), typed, no);
                               wipeText(typed);
                               return opened;
                             });
        if (artifact) {
          // The key is made from the opened artifact's own identity locator with the login
          // blanked, the form that lookupContainerCredentials compares, so the next id of this
          // container finds the login.
          ComPtr<TALQLocator> locator;
          checkTALQ(artifact->GetLocator(kIdentityLocator, locator.put()), artifact.get());
          rememberCredentials(
              blankLocatorCredentials(credentialKey(locator.get(), kIdentityLocator)), userName,
              password);
        }
        wipeText(password);
      }
      if (!artifact)
        throw *refused;
    }
    if (artifact) {
      KivoStatus status;
      // The entry is made under the id that the artifact itself reports, which need not be spelled
      // like the text passed in.
      const KivoString id = getObjectId(artifact.get(), status);
      if (!status.isOk())
        throw status;
      talqObjectCache().add(id, artifact.get(), false);
    }
    return artifact;
  });
}

KivoString KivoTALQFacade::getObjectId(TALQArtifact *artifact, KivoStatus &status) {
  KivoString id;
  guardTALQ(status, kMsgTalqObjectIdFailed, false, [&] {
    if (artifact == nullptr)
      raiseComError(E_POINTER);
    ComPtr<TALQLocator> locator;
    checkTALQ(artifact->GetLocator(kIdentityLocator, locator.put()), artifact);
    // The password is masked in the locator before the text is made from it, so the id can be kept
    // and used as a cache key. On failure the id comes back empty.
    maskPasswordArguments(locator.get());
    id = locatorText(locator.get(), kIdentityLocator);
  });
  if (!status.isOk())
    id.clear();
  return id;
}

void KivoTALQFacade::getConstructorArguments(TALQArtifact *artifact, const KivoClass &objectClass,
                                             KivoArgumentValues &arguments, KivoStatus &status) {
  guardTALQ(status, kMsgTalqArgumentsFailed, false, [&] {
    if (artifact == nullptr)
      raiseComError(E_POINTER);
    makeTALQConstructorArguments(artifact, objectClass, arguments);
  });
}

void KivoTALQFacade::getAttributeValue(TALQArtifact *artifact, const KivoAttribute &attribute,
                                       KivoAttributeValue &value, KivoStatus &status) {
  guardTALQ(status, kMsgTalqAttributeFailed, false, [&] {
    if (artifact == nullptr)
      raiseComError(E_POINTER);
    // The member known for the attribute's class is tried first. Without one, the artifact's own
    // type is asked for a member of the same name.
    ComPtr<TALQAttributeMember> member =
        attributeMemberOf(attribute.getClass(), attribute.getName());
    if (!member) {
      ComPtr<TALQArtifactType> type;
      checkTALQ(artifact->get_ArtifactType(type.put()), artifact);
      ComPtr<TALQAttributeMembers> members;
      checkTALQ(type->get_AttributeMembers(members.put()), type.get());
      checkTALQ(members->get_Item(Variant(kivoStringToBstr(attribute.getName())), member.put()),
                members.get());
    }
    Variant data;
    checkTALQ(artifact->GetValue(member.get(), data.put()), artifact);
    int dateFlag = 0;
    KivoString dateText;
    const KivoString text = variantToText(data, dateFlag, dateText);
    KivoAttributeValue read(attribute, text);
    // Reports show the date in a fixed form; the value keeps the platform's date text.
    if (dateFlag == 1)
      read.setDisplayText(dateText);
    // Assigned last, so a failure in an earlier step leaves the caller's value as it was.
    value = read;
  });
}

// No artifact, no viewer, or a viewer that cannot show the artifact ends the call quietly, without
// a failure being set here.
void KivoTALQFacade::display(TALQArtifact *artifact, KivoStatus &status) {
  guardTALQ(status, kMsgTalqDisplayFailed, false, [&] {
    if (artifact == nullptr)
      return;
    ComPtr<TALQViewer> viewer;
    checkTALQ(artifact->get_Viewer(viewer.put()), artifact);
    if (!viewer)
      return;
    VARIANT_BOOL can = VARIANT_FALSE;
    checkTALQ(viewer->CanShow(artifact, &can), viewer.get());
    if (can == VARIANT_FALSE)
      return;
    const HRESULT shown = viewer->Show(artifact);
    checkTALQ(shown, viewer.get());
    // COM has success codes other than S_OK, such as S_FALSE, which are no errors. A viewer that
    // answers with one has not shown the artifact, so that is reported separately as status 63.
    if (shown != S_OK)
      status = KivoStatus(63, kMsgTalqDisplayFailed, loadString(kMsgTalqViewerDeclined));
  });
}

void KivoTALQFacade::refreshDomain(const KivoString &domainName, KivoStatus &status) {
  guardTALQ(
      status, kMsgTalqRefreshFailed, false, [&] { talqObjectCache().refreshDomain(domainName); },
      domainName);
}

// Clears only the cache's share of the domain. The schema and the container are dropped by
// KivoTALQDomain::cleanDomain, which calls this first.
void KivoTALQFacade::cleanDomain(const KivoString &domainName, KivoStatus &status) {
  guardTALQ(
      status, kMsgTalqCleanFailed, false, [&] { talqObjectCache().cleanDomain(domainName); },
      domainName);
}

// Has no guard and no status, so an exception from the cache would reach the caller.
void KivoTALQFacade::releaseAll() { talqObjectCache().releaseAll(); }
