// ObjPage4: the property page "Цвет": the colour of dimension lines on the photographs and
// on the plan, each with "Применить ко всем" to recolour what is drawn. Owned by the sheet.
#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

class ObjPage4 final : public QWidget {
    Q_OBJECT
public:
    explicit ObjPage4(QWidget* parent);

    // A colour chosen for the photographs' (the plan's) dimension lines: stored at once.
    void SetPhotoColor(const QColor& color);
    void SetPlanColor(const QColor& color);
    void ApplyToPhotos();
    void ApplyToPlan();

private:
    void ShowColor(QPushButton* button, const QColor& color);
    void ChooseColor(bool plan);

    QPushButton* photoColor_ = nullptr;
    QPushButton* planColor_ = nullptr;
};
