// Bmp1View: the left photograph view (the first photograph of the set at start). Key D
// recomputes the orientation and refits. The frame's splitter owns it.
#pragma once

#include "app/views/PhotoView.h"

class Bmp1View final : public PhotoView {
    Q_OBJECT
public:
    explicit Bmp1View(QWidget* parent = nullptr);

protected:
    int ZoomsPerNotch() const override { return 1; }
    void PreviewStereo(int otherNodeNumber, PointD world) override;
    void NodePlaced() override;
    void keyPressEvent(QKeyEvent* event) override;
};
