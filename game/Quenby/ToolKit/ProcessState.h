#pragma once

namespace Quenby::ToolKit {

// Puts what the toolkit keeps per process back as a fresh process has it. A static added
// to the toolkit joins the list in ProcessState.cpp.
void ResetProcessState();

}  // namespace Quenby::ToolKit
