// A generation run's steps and the settings they write every piece and value with, read once per
// run.
#include "kivo/generation/generation_steps.h"

#include "host/win32/atomic_file.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/word/services/language_font.h"

KivoGenerationSteps::KivoGenerationSteps(int mode)
    : mode_(mode), fieldSeparator_(KivoConfigVariable("FieldSeparatorChar").getValue()),
      fontFromLanguage_(isFontFromLanguageOn()) {}

KivoGenerationSteps::~KivoGenerationSteps() = default;
