// The pictures of the tool panels' buttons, drawn in code (32-bit with alpha): the plan
// tool icons and palette group pictures at 56 x 35, the undo and redo images at 24 x 24.
#pragma once

#include <QPixmap>

// The picture of a button by its resource number; a null pixmap for unknown numbers.
QPixmap PanelImage(int resource);
