// The answers the whole-program tests give the text tool's modal dialog.
#pragma once

#include <QString>
#include <memory>

#include "common/ModalWatch.h"

// Answers the next text dialog with OK (text typed, leader as given) or with Cancel.
std::unique_ptr<ModalWatch> AnswerText(const QString& text, bool leader, bool ok = true);
