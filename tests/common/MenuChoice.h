// MenuChoice: runs an action that opens a pop-up menu and waits in it (a context menu),
// notes what the menu offers and chooses its last entry as Enter would.
#pragma once

#include <QStringList>
#include <functional>

// The texts of the menu's entries in order, separators left out; empty when no menu
// opened.
QStringList ChooseLastMenuEntry(const std::function<void()>& open);
