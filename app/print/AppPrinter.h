// The application's one printer setting: the printing dialog starts from it, so a choice
// made there lasts the session. Created on first use, released before the toolkit ends.
#pragma once

class QPrinter;
class QString;
class QWidget;

QPrinter& AppPrinter();
// Makes the application's printer landscape; the printing dialog calls it whenever it
// opens, so a choice made in its printer set-up lasts until the next opening.
void ForceLandscape();
// The standard printer choice on the application's printer.
void PrintSetup(QWidget* parent);
// Makes the application's printer ready for a job without a dialog: a file output already
// chosen, the printer chosen before, or else the default printer. Without any, the print
// dialog asks; false when it is cancelled.
bool PrepareAppPrinter(QWidget* parent);
void ReleaseAppPrinter();
// True once, for the next print, when the last print dialog was accepted with a file to
// print into that existed and the dialog itself asked before replacing it: the print does
// not ask a second time. Any other file, or a second call, gives false.
bool TakeReplaceAgreedInDialog(const QString& file);
