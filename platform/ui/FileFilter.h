// FileFilter: turns the program's file-chooser filters ("desc|*.a;*.b|desc2|*.c||")
// into the Qt name filters of QFileDialog. Used by QtHostServices.
#pragma once

#include <QStringList>

#include <string>

// One Qt filter per description/pattern pair, e.g. "desc (*.a *.b)". Every pattern is
// given in its upper- and lower-case spellings, since Linux file names keep their case
// ("*.JPG" must match "x.jpg" too), except patterns with a bracket class, which name their
// spellings themselves; "*.*" becomes "*" (any file, with or without a dot).
// A filter without '|' is one pattern list that is its own description.
QStringList QtNameFilters(const std::string& filter);
