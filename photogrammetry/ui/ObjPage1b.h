// ObjPage1b: the property page "Верт.ориентир": switches the vertical case, searches the
// solution pairs of the shown photographs for the least ray gap and applies another pair
// from the list of sums. Owned by the window that holds it (the properties sheet, or its
// own window from ShowVerticalPageAlone).
#pragma once

#include <QComboBox>
#include <QWidget>

#include <cstddef>
#include <vector>

#include "model/settings/VerticalSolutionRecord.h"

class CalibGapList;
class QCheckBox;
class QLabel;

// The list of sums: remembers its selection each time it drops down.
class VerticalSumCombo : public QComboBox {
    Q_OBJECT

public:
    explicit VerticalSumCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
    void showPopup() override;
    // The selection when the list last dropped down; -1 before that.
    int remembered = -1;
};

class ObjPage1b : public QWidget {
    Q_OBJECT

public:
    explicit ObjPage1b(QWidget* parent = nullptr);

    // Refills the ray-gap list and the summary from the shown pair.
    void UpdateErrorList();
    // The search of the vertical-case switch, with the list of sums refilled.
    void FindBestVerticalPair();

    QCheckBox* VerticalBox() const { return verticalBox_; }
    VerticalSumCombo* SumCombo() const { return sumCombo_; }
    CalibGapList* ErrorList() const { return errorList_; }
    QString Summary() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void OnVerticalClicked(bool checked);
    void OnSumChosen(int index);
    void FillSums(int selected);

    // The project's records of the last search and the index of the applied one.
    std::vector<VerticalSolutionRecord>* records_;
    unsigned* recordIndex_;
    QCheckBox* verticalBox_ = nullptr;
    VerticalSumCombo* sumCombo_ = nullptr;
    CalibGapList* errorList_ = nullptr;
    QLabel* summary_ = nullptr;
};

// Shows the page in a window of its own (deleted when closed), until the properties sheet
// takes it in.
ObjPage1b* ShowVerticalPageAlone(QWidget* parent);
