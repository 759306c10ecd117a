// EditShape: the editing tool of the photographs, and the base of the plan's and the craters'
// ones: hover tests on input and edit clicks for every shape of its list. The manager owns it.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "model/tools/Draw.h"

class Shape;

// Hover-tests and edits every shape of its list.
class EditShape : public Draw {
public:
    using Draw::Draw;
    // Draws the marks of the shapes the last hover test raised (a node's ring, an outline).
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    // Hover tests at the cursor, then the shapes being edited work out their drag previews.
    void OnMouseMove(ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    // The ink of the shapes whose hover look changed; the whole view while a shape is
    // being dragged or when a changed shape cannot tell its ink.
    RepaintArea LastChange() const override { return lastChange_; }
    void OnClick(ViewPort* vp) override;
    // Ends every edit and turns the discrepancy labels off on both photo views.
    void Finish() override;

protected:
    // The looks of some shapes before the hover tests, to tell what the tests changed.
    class HoverLooks {
    public:
        void Take(std::span<Shape* const> shapes);
        // The boxes of the shapes whose look is no longer the one taken; the whole view
        // when one of them cannot tell its ink or there is no view.
        RepaintArea Changes(const ViewPort* vp) const;

    private:
        std::vector<std::pair<Shape*, unsigned>> before_;
    };

    // The tool's hover tests at the cursor of `vp`: they set the hover flags the next paint
    // draws, and answer what they changed on the view.
    virtual RepaintArea UpdateHover(ViewPort* vp);

private:
    RepaintArea lastChange_;
};
