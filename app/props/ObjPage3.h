// ObjPage3: the property page "DXF": the text size of the DXF export and the button that
// runs the export. Owned by the property sheet.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

class ObjPage3 final : public QWidget {
    Q_OBJECT
public:
    // `exportDxf` runs the frame's DXF export.
    ObjPage3(QWidget* parent, std::function<void()> exportDxf);

    void OnCreateDxf();
    // The page's closing step: the typed size goes to the settings when it is a number
    // above 0.
    void StoreOnClose();

    QLineEdit* SizeEdit() const { return size_; }
    QPushButton* CreateButton() const { return create_; }

private:
    // False when the text is no number or no height above 0; the setting then keeps its
    // value.
    bool StoreSize(bool tellUser);

    std::function<void()> exportDxf_;
    QLineEdit* size_ = nullptr;
    QPushButton* create_ = nullptr;
};

inline constexpr const char* kDxfTextNotPositive = "Размер текста должен быть больше нуля. Измените значение.";
