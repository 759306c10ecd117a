// MapNodeInfoDlg: the modal dialog that edits one node's description and what is shown
// beside its marker (label, description). Made on the caller's stack by the change tool.
#pragma once

#include <QDialog>
#include <QString>

class MapNode;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class MapNodeInfoDlg : public QDialog {
    Q_OBJECT

public:
    explicit MapNodeInfoDlg(QWidget* parent = nullptr);

    // Takes the node's show flags, its title ("Узел 7 (2)", "Точка съемки 3") and its
    // description; call before the dialog is shown.
    void SetNode(MapNode* node);
    QString Title() const { return title; }

    // OK: an empty description is hidden whatever the box says; the flags and the text go
    // into the node and to its twins; all views are redrawn.
    void accept() override;

    QLabel* titleLabel = nullptr;
    QPlainTextEdit* descriptionEdit = nullptr;
    QCheckBox* numberCheck = nullptr;
    QCheckBox* infoCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MapNode* node = nullptr;
    QString title;
};

// Runs the dialog for the node; true when it was closed with OK.
bool EditNodeInfo(MapNode& node, QWidget* parent);

// The description as stored: the paragraph and line separators a text box may produce
// become LF.
QString NormalizeLineBreaks(QString text);
