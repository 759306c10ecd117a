// Vor2Page2: the crater wizard's second step: one to ten soil layers, one tab each, top
// layer first; the first layer's height is what the lower layers leave of the crater's
// depth. Owned by the wizard; owns its layer pages.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "crater/CraterLayer.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class VoronkaPage1;

inline constexpr int kMaxCraterLayers = 10;
inline constexpr const char* kNegativeLayerMessage =
    "Высота одного из слоев меньше нуля. Измените значение.";

class Vor2Page2 : public QWidget {
public:
    // `acceptedDepth` gives the accepted depth H of the first page.
    Vor2Page2(std::function<double()> acceptedDepth, QWidget* parent = nullptr);

    void AddLayer();
    void InsertLayerPage(const CraterLayer& layer);
    void RemoveLastLayer();
    // The arrows: a negative step adds a layer (up), a positive one removes (down).
    void OnLayerCountSpin(int delta);
    // The first layer's height from H and the lower layers.
    void ApplyLayerRule();
    // True when refused: a layer's field refuses its value (that layer is shown), or with
    // two or more layers one of them has height 0 or below.
    bool CheckLayerHeights();
    // The crater's stored layers (one default layer when it holds none).
    void LoadLayers(const std::vector<CraterLayer>& layers);
    // Page 2 comes into view (the first layer's height is computed) or leaves it.
    void Entered();
    void Left();
    // Every page's layer, read from its controls, in tab order.
    std::vector<CraterLayer> Layers();

    int LayerCount() const;
    VoronkaPage1* LayerPage(int i) const;
    QTabWidget* Tabs() const { return tabs_; }
    QLineEdit* CountEdit() const { return count_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }

private:
    VoronkaPage1* AppendPage();
    void SelectLast();
    void ShowCount();

    std::function<double()> acceptedDepth_;
    QLineEdit* count_;
    QPushButton* up_;
    QPushButton* down_;
    QTabWidget* tabs_;
    bool shown_ = false;  // page 2 is the wizard's step
};
