// The command runner: runs programs through the command interpreter (/bin/sh unless a setting
// names another), waits for them and hands back what they printed with a status. Constructor
// scripts, folder listings, script attributes and context help go through it. Data values must
// reach a command through quoteShellArgument (shell_quote.h).
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// The marker whose presence in a command's output marks the run as failed.
inline constexpr const char *kScriptFailedMarker = "@scriptFailed@";

// The platform's text for an error number; empty when it has none.
KivoString systemErrorText(int code);

// Runs program + " " + arguments with standard output captured into `output` (carriage returns
// dropped); standard error is not captured. Fails with code 62 when the command cannot be run,
// exits with a non-zero status or prints the failure marker; the failure is also written to
// standard error.
void runScript(const KivoString &program, const KivoString &arguments, KivoString &output,
               KivoStatus &status);
void runCommandOutput(const KivoString &commandLine, KivoString &output, KivoStatus &status);
// Runs the command line through the runtime's shell; nothing is captured.
void runSystemCommand(const KivoString &commandLine, KivoStatus &status);
// Opens a document with its associated program, without waiting and without a shell; one pair
// of surrounding double quotes is taken off the path.
void openDocument(const KivoString &path, KivoStatus &status);
