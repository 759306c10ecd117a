// ChangeParam: the tool shape of the parameter change mode. A click on a node opens the
// node's description dialog, a click on any other shape its parameter dialog (colour,
// layer, line style); camera stations and measuring objects are not picked. Owned by the
// manager's new-shape tool; never complete, never stored.
#pragma once

#include <vector>

#include "model/shape/Shape.h"

// The message of a click where no shape is under the cursor.
inline constexpr const char* kPickObjectToEdit = "Укажите объект для редактирования.";

class ChangeParam : public Shape {
public:
    // The step that would complete the tool; nothing ever sets it.
    static constexpr int kCompleteStep = 3;

    // Step 0, a tool that produces results (none).
    ChangeParam();
    ~ChangeParam() override;

    ShapeKind Kind() const override { return ShapeKind::ChangeParam; }
    // The hover highlight of the shape the last input event found under the cursor.
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    // Finds the shape under the cursor.
    void RefreshCreatePreview(ViewPort* vp) override;
    // Opens the dialog for the shape found at the last input event, or tells the user to
    // pick one.
    void OnCreateClick(ViewPort* vp) override;
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {}; }
    void ForgetReferencesTo(const DyingShapes& gone) override;

    Shape* ShapeUnderCursor() const { return shapeUnderCursor_; }

private:
    Shape* shapeUnderCursor_ = nullptr;   // not owned
};

// The shapes whose pen width and dash type the parameter dialog edits: straight lines and
// curves (and the kinds derived from them).
bool HasLineParams(const Shape& s);
