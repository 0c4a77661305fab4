// The engine as the running Word: found through the running-object table while it runs, and
// not found when it does not.
#include "automation_test_support.h"
#include "support/word_engine_harness.h"

#include "host/com/connection_points.h"
#include "host/com/running_objects.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

ComPtr<IUnknown> activeWord(HRESULT &code) {
  ComPtr<IUnknown> found;
  code = GetActiveObject(CLSID_WordApplication, nullptr, found.put());
  return found;
}

TEST(RunningWord, GetActiveObjectFindsTheEngineApplicationWhileItRuns) {
  WordEngineHarness word;
  HRESULT code = E_FAIL;
  ComPtr<IUnknown> found = activeWord(code);
  ASSERT_EQ(code, S_OK);
  ComPtr<Application> application = found.as<Application>();
  ASSERT_TRUE(application);
  EXPECT_EQ(application.get(), word.application().get());
  EXPECT_EQ(wordGet(application, &Application::get_Name), u"Microsoft Word");

  // The add-in makes Word visible once connected.
  wordCall(application, &Application::put_Visible, VARIANT_TRUE);
  EXPECT_TRUE(word.engine().application.visible);
}

TEST(RunningWord, GetActiveObjectAnswersUnavailableWhenWordIsNotRunning) {
  HRESULT code = S_OK;
  EXPECT_FALSE(activeWord(code));
  EXPECT_EQ(code, MK_E_UNAVAILABLE);

  WordEngineHarness word;
  word.stopRunning();
  EXPECT_FALSE(activeWord(code));
  EXPECT_EQ(code, MK_E_UNAVAILABLE);
  // The engine itself goes on answering its Application.
  EXPECT_EQ(wordGet(word.application(), &Application::get_Version), u"10.0");
}

TEST(RunningWord, ApplicationIsAConnectionPointContainerForItsEvents) {
  WordEngineHarness word;
  auto container = word.application().as<IConnectionPointContainer>();
  ASSERT_TRUE(container);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(DIID_ApplicationEvents, point.put()), S_OK);
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.put()), CONNECT_E_NOCONNECTION);
}

} // namespace
