// The ids of the resource library's messages that the system names. The list form lets a test
// prove that every id has a text; add a line when a caller needs a new message.
#pragma once

#include <cstdint>

using KivoMessageId = std::uint16_t;

// Calls X once for each row, with a constant's name and its number in the string table; the list
// produces nothing until a macro is passed as X. Each row except the last must end in a backslash.
// A // comment must not be put on a row, because the lines are joined before comments are removed
// and it would swallow all rows after it. The rows run in ascending order of number, which makes a
// number used twice easy to spot; the compiler would accept one, while a repeated name does not
// compile. Changing a number compiles too, but selects another text.
#define KIVO_MESSAGE_IDS(X)                                                                        \
  X(kMsgModuleName, 100)                                                                           \
  X(kMsgModuleNotLoaded, 101)                                                                      \
  X(kMsgStatusCodeSuffix, 40007)                                                                   \
  X(kMsgDocumentAlreadyOpen, 40156)                                                                \
  X(kMsgWordBusy, 40194)                                                                           \
  X(kMsgExtensionSyntaxError, 40198)                                                               \
  X(kMsgBindingWrongClass, 40209)                                                                  \
  X(kMsgAttributeAlreadyDefined, 40211)                                                            \
  X(kMsgExtensionSourceUndefined, 40212)                                                           \
  X(kMsgNotFileSysObject, 40214)                                                                   \
  X(kMsgDocumentIdUnknown, 40218)                                                                  \
  X(kMsgDocumentIdNotRegistered, 40219)                                                            \
  X(kMsgNoDocumentId, 40220)                                                                       \
  X(kMsgDocumentNameEmpty, 40221)                                                                  \
  X(kMsgNoWindowWithCaption, 40223)                                                                \
  X(kMsgCannotListFolder, 40229)                                                                   \
  X(kMsgWordCannotOpenDocument, 40230)                                                             \
  X(kMsgShellOpenFailed, 40233)                                                                    \
  X(kMsgDocumentCannotBeSaved, 40234)                                                              \
  X(kMsgDocumentCannotBeActivated, 40236)                                                          \
  X(kMsgCannotOpenFolder, 40237)                                                                   \
  X(kMsgClassNotFound, 40240)                                                                      \
  X(kMsgBadObjectImage, 40246)                                                                     \
  X(kMsgWholeDocumentElementFailed, 40252)                                                         \
  X(kMsgNoWindowShowsDocument, 40253)                                                              \
  X(kMsgDocumentNotRegistered, 40256)                                                              \
  X(kMsgDocumentReadOnly, 40257)                                                                   \
  X(kMsgNameRefreshWithoutDocument, 40259)                                                         \
  X(kMsgNoDocumentToEdit, 40268)                                                                   \
  X(kMsgEmptyFileName, 40270)                                                                      \
  X(kMsgPathWithoutSteps, 40271)                                                                   \
  X(kMsgCommandFailed, 40274)                                                                      \
  X(kMsgCommandWaitFailed, 40275)                                                                  \
  X(kMsgCopyDestinationExists, 40276)                                                              \
  X(kMsgCopyFailed, 40277)                                                                         \
  X(kMsgCommandNotStarted, 40278)                                                                  \
  X(kMsgOutputFileUnreadable, 40280)                                                               \
  X(kMsgSystemCommandFailed, 40281)                                                                \
  X(kMsgExtensionFileFailed, 40282)                                                                \
  X(kMsgParentNotDirectory, 40287)                                                                 \
  X(kMsgNotWordDocument, 40292)                                                                    \
  X(kMsgFileRecordWithoutName, 40293)                                                              \
  X(kMsgGraphicBadFormat, 40297)                                                                   \
  X(kMsgNoSuchAttribute, 40302)                                                                    \
  X(kMsgKeywordAttributeExists, 40331)                                                             \
  X(kMsgDomainsDiffer, 40332)                                                                      \
  X(kMsgKeywordSourceNotText, 40334)                                                               \
  X(kMsgStepAfterNary, 40352)                                                                      \
  X(kMsgNoDocumentObject, 40354)                                                                   \
  X(kMsgNoDocumentGiven, 40360)                                                                    \
  X(kMsgNoDocumentToSave, 40362)                                                                   \
  X(kMsgFileRecordNotFound, 40371)                                                                 \
  X(kMsgNameNotRead, 40383)                                                                        \
  X(kMsgNameNotFound, 40394)                                                                       \
  X(kMsgNotDirectoryObject, 40395)                                                                 \
  X(kMsgNotFile, 40397)                                                                            \
  X(kMsgNotLocalClass, 40398)                                                                      \
  X(kMsgNotFileSystemDomain, 40399)                                                                \
  X(kMsgNotQualifiedClassName, 40400)                                                              \
  X(kMsgNotFileRecord, 40401)                                                                      \
  X(kMsgEmptyArgumentValue, 40402)                                                                 \
  X(kMsgNoConstructorArguments, 40404)                                                             \
  X(kMsgNoLocalArguments, 40405)                                                                   \
  X(kMsgUndefinedObject, 40407)                                                                    \
  X(kMsgUndefinedMember, 40417)                                                                    \
  X(kMsgDocumentSaveFailed, 40418)                                                                 \
  X(kMsgImageFitsNoArguments, 40419)                                                               \
  X(kMsgActiveDocumentUnnamed, 40421)                                                              \
  X(kMsgSelectionNotSupported, 40423)                                                              \
  X(kMsgGraphicNoSize, 40424)                                                                      \
  X(kMsgGraphicNoUnits, 40425)                                                                     \
  X(kMsgGraphicNoFileName, 40426)                                                                  \
  X(kMsgCommandSucceeded, 40430)                                                                   \
  X(kMsgNoTemporaryFile, 40435)                                                                    \
  X(kMsgFileNotOpened, 40443)                                                                      \
  X(kMsgPathLeadsNowhere, 40448)                                                                   \
  X(kMsgNoOperator, 40449)                                                                         \
  X(kMsgUndefinedInOperand, 40450)                                                                 \
  X(kMsgCriteriaNotMet, 40460)                                                                     \
  X(kMsgNoImageArguments, 40461)                                                                   \
  X(kMsgUnknownStatusCode, 40524)                                                                  \
  X(kMsgDocumentNotOpened, 40536)                                                                  \
  X(kMsgFileCannotBeExamined, 40537)                                                               \
  X(kMsgBrowseFolderOrFile, 54601)                                                                 \
  X(kMsgBrowseFolder, 54602)                                                                       \
  X(kMsgCaption, 54639)                                                                            \
  X(kMsgRepeatDescription, 54802)                                                                  \
  X(kMsgRepeatPathDescription, 54804)                                                              \
  X(kMsgHomeVariable, 57000)                                                                       \
  X(kMsgResourceVariable, 57001)                                                                   \
  X(kMsgUserDataVariable, 57002)                                                                   \
  X(kMsgRegistryKey, 57003)                                                                        \
  X(kMsgSettingsSection, 57004)                                                                    \
  X(kMsgIniFileName, 57100)                                                                        \
  X(kMsgResourceLibraryName, 57103)                                                                \
  X(kMsgHelpFolder, 57105)                                                                         \
  X(kMsgHelpIndexFile, 57106)                                                                      \
  X(kMsgHelpSection, 57107)                                                                        \
  X(kMsgHelpNoEntry, 58001)                                                                        \
  X(kMsgHelpFileMissing, 58002)                                                                    \
  X(kMsgHelpContents, 60000)                                                                       \
  X(kMsgHelpRepeat, 60001)                                                                         \
  X(kMsgHelpLimit, 60002)                                                                          \
  X(kMsgHelpDisplay, 60003)                                                                        \
  X(kMsgHelpOpenOptions, 60004)                                                                    \
  X(kMsgHelpOpen, 60005)                                                                           \
  X(kMsgHelpGenerate, 60006)                                                                       \
  X(kMsgHelpEditLink, 60007)                                                                       \
  X(kMsgHelpAdjustLinks, 60008)                                                                    \
  X(kMsgHelpAddCommand, 60009)                                                                     \
  X(kMsgHelpDeleteCommand, 60010)                                                                  \
  X(kMsgHelpGenerateSection, 60011)                                                                \
  X(kMsgHelpWizardStart, 60013)                                                                    \
  X(kMsgHelpWizardCommands, 60014)                                                                 \
  X(kMsgHelpWizardSchema, 60015)                                                                   \
  X(kMsgHelpWizardCondition, 60016)                                                                \
  X(kMsgHelpWizardFinish, 60017)                                                                   \
  X(kMsgHelpConditionValues, 60018)                                                                \
  X(kMsgHelpOptions, 60019)                                                                        \
  X(kMsgHelpTemplateChooser, 60020)

// Turns a row into a typed constant: the row for kMsgModuleName with 100 defines a KivoMessageId
// of that name with the value 100. The constants are inline so that all source files including
// this header share one definition. The type also matters for calls, since it selects the
// overloads that take an id over those that take a text. A number must fit into 16 bits: 65636
// would wrap around to 100 and name the wrong message, with a compiler warning at best. The
// semicolon belongs to this macro, so rows carry none.
#define KIVO_DECLARE_MESSAGE_ID(name, id) inline constexpr KivoMessageId name = id;
// Expands the whole list into constants, so a new row needs no second declaration. The helper
// macro must be defined before this point and is removed right after it, which keeps its name out
// of the files that include this header. The list macro stays defined, so that other code can
// expand the same rows with an X of its own.
KIVO_MESSAGE_IDS(KIVO_DECLARE_MESSAGE_ID)
#undef KIVO_DECLARE_MESSAGE_ID
