// Bmp2View: the right photograph view (the second photograph of the set at start); one
// wheel notch zooms by two steps. The frame's splitter owns it.
#pragma once

#include "app/views/PhotoView.h"

class Bmp2View final : public PhotoView {
    Q_OBJECT
public:
    explicit Bmp2View(QWidget* parent = nullptr);

protected:
    int ZoomsPerNotch() const override { return 2; }
    void PreviewStereo(int otherNodeNumber, PointD world) override;
    void NodePlaced() override;
};
