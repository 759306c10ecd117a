// VoronkaDlg: the crater wizard, the modeless tool window "Расчет воронки" in three steps
// (the crater and its size, the soil layers, the charge depth with the result and the
// report). The main frame owns the one instance; the crater it works on is not owned: it
// is dropped when the crater is deleted and taken up again when undo or redo puts a copy
// of it back.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "crater/CraterWizard.h"
#include "platform/ui/ToolWindow.h"

class QPushButton;
class QStackedWidget;
class ToolFrame;
class Vor2Page1;
class Vor2Page2;
class Vor2Page3;

class VoronkaDlg : public ToolWindow, public CraterWizard {
public:
    explicit VoronkaDlg(QWidget* frame);
    ~VoronkaDlg() override;

    static VoronkaDlg* Instance();

    // --- CraterWizard ---
    void SetPrompt(const std::string& text) override;
    void ResetPrompt() override;
    void LoadCrater(const std::array<Point3, 5>& nodePoints, Voronka& crater) override;
    void CraterDeleted(const Voronka* crater) override;
    void CraterCopied(const Voronka& copy) override;

    void OnBack();
    void OnNext();

    Voronka* Crater() const { return crater_; }
    int Step() const { return step_; }
    double ComputedRadius() const { return computedRadius_; }
    double ComputedDepth() const { return computedDepth_; }
    Vor2Page1& Page1() const { return *page1_; }
    Vor2Page2& Page2() const { return *page2_; }
    Vor2Page3& Page3() const { return *page3_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* NextButton() const { return next_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowStep(int step);
    // Takes up the shown plan's copy of the crater that was let go, if there is one.
    void FindCraterAgain();

    Voronka* crater_ = nullptr;
    long long craterIdentity_ = 0;  // the crater last loaded, kept when it is let go
    double computedDepth_ = 0.0;
    double computedRadius_ = 0.0;
    int step_ = 1;
    QStackedWidget* pages_;
    Vor2Page1* page1_;
    Vor2Page2* page2_;
    Vor2Page3* page3_;
    QPushButton* back_;
    QPushButton* next_;
};

// Registers the wizard with the frame's tool dialogs.
void RegisterVoronkaDlg(ToolFrame& frame);
