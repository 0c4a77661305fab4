/*
 * Thin calls on Word's object model, each fetching the application, window or selection object
 * afresh through the automation helpers and holding no state between calls. Window visibility,
 * repainting and field updates act on Word directly.
 */
#include "kivo/word/services/word_application_helpers.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"

using namespace kivo_automation;

KivoString wordApplicationName() { return readApplicationName(); }

KivoString wordApplicationVersion() { return readApplicationVersion(); }

std::string getWordCaption() {
  return fromWord(wordGet(application(), &Application::get_Caption)).str();
}

ComPtr<Selection> getSelection() { return selection(); }

void closeSpecialPane() {
  ComPtr<Window> window = activeWindow();
  // The view tells whether a special pane is open; without this test the close would hit the
  // active pane of an ordinary window.
  if (wordGet(wordGet(window, &Window::get_View), &View::get_SplitSpecial) != wdPaneNone) {
    wordCall(wordGet(window, &Window::get_ActivePane), &Pane::Close);
  }
}

void showWord() {
  if (isWordVisible() == 0) {
    wordCall(application(), &Application::put_Visible, VARIANT_TRUE);
    wordCall(application(), &Application::Activate);
  }
}

void hideWord() { wordCall(application(), &Application::put_Visible, VARIANT_FALSE); }

void refreshScreen() { wordCall(application(), &Application::ScreenRefresh); }

void refreshFields(KivoStatus &, int wholeStory) {
  if (wholeStory == 0) {
    updateFields(0);
    return;
  }
  // updateFields(1) works on the selection, so the story is selected first; the caller's selection
  // is not put back.
  wordCall(selection(), &Selection::WholeStory);
  updateFields(1);
}
