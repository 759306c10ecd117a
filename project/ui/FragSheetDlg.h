// FragSheetDlg: the tool window "Создание фрагмента", which turns a picture file into a
// fragment file for the library: the picture in its page, its length and width in mm, and
// the save. FragPage1Dlg is its page, owning the fragment manager of the fragment being
// made. One sheet, owned by the main frame, which opens and closes it.
#pragma once

#include <QWidget>

#include "model/shape/ViewPort.h"
#include "platform/ui/ToolWindow.h"
#include "project/ManagS.h"

class QCheckBox;
class QLineEdit;
class ToolFrame;

class FragPage1Dlg : public QWidget {
    Q_OBJECT

public:
    explicit FragPage1Dlg(QWidget* parent = nullptr);
    ~FragPage1Dlg() override;

    // "Загрузить рисунок": a picture chosen by the user becomes the page's fragment; a
    // cancelled or failed choice keeps the page as it was.
    void LoadPicture();
    void FitView();
    // Sizes the fragment and writes it where the user chooses; cancel writes nothing and
    // keeps the fragment.
    void SaveFragment(double lengthMm, double widthMm);

    ManagS& Fragments() { return manag_; }
    ViewPort& View() { return view_; }
    const std::string& FileTitle() const { return fileTitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ManagS manag_;
    ViewPort view_;
    std::string fileTitle_;
};

class FragSheetDlg : public ToolWindow {
    Q_OBJECT

public:
    explicit FragSheetDlg(QWidget* frame);
    ~FragSheetDlg() override;

    // "Сохранить", with its three checks in order.
    void OnSave();
    void OnDefaultWidth(bool on);

    FragPage1Dlg* Page() const { return page_; }
    QLineEdit* LengthEdit() const { return lengthEdit_; }
    QLineEdit* WidthEdit() const { return widthEdit_; }
    QCheckBox* DefaultWidthCheck() const { return defaultWidth_; }

protected:
    void ApplyControls() override;

private:
    // The two fields into the members; a text that is not a number counts as 0.
    void ReadFields();

    FragPage1Dlg* page_ = nullptr;
    QLineEdit* lengthEdit_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QCheckBox* defaultWidth_ = nullptr;
    double length_ = 0.0;
    double width_ = 0.0;
};

void RegisterFragSheetDlg(ToolFrame& frame);
