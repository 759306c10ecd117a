// ObjPage1: the property page "Св-ва": decimals of the dimension texts, the node label
// sizes on the photographs and on the plan, the plan's dimension text size and the plan
// rotation, each changed one step at a time by its arrows. Owned by the property sheet.
#pragma once

#include <QWidget>

class UpDownEdit;

class ObjPage1 final : public QWidget {
    Q_OBJECT
public:
    explicit ObjPage1(QWidget* parent);

    // One step of a control; +1 up (raises), -1 down.
    void StepDecimals(int direction);
    void StepNodeSize(int direction);
    void StepNodeSizePlan(int direction);
    void StepDimFont(int direction);
    void StepRotation(int direction);
    // The page's closing step: the decimals go back to the settings.
    void StoreOnClose();

    float NodeSize() const { return nodeSize_; }
    int Decimals() const { return decimals_; }
    double Angle() const { return angle_; }
    UpDownEdit* DecimalsEdit() const { return decimalsEdit_; }
    UpDownEdit* NodeSizeEdit() const { return nodeSizeEdit_; }

private:
    void WriteEdits();

    int decimals_ = 1;
    float nodeSize_ = 0;
    float nodeSizeP_ = 0;
    float dimFont_ = 0;
    double angle_ = 0;
    double angleStep_ = 1.0;
    UpDownEdit* decimalsEdit_ = nullptr;
    UpDownEdit* nodeSizeEdit_ = nullptr;
    UpDownEdit* nodeSizePEdit_ = nullptr;
    UpDownEdit* dimFontEdit_ = nullptr;
    UpDownEdit* angleEdit_ = nullptr;
};
