// ChangeParam: the shape of the parameter change mode, which keeps the shape its tool found
// under the cursor (camera stations and measuring objects are not picked). Owned by the
// manager's new-shape tool; never complete, never stored.
#pragma once

#include <vector>

#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

// The message of a click where no shape is under the cursor.
inline constexpr const char* kPickObjectToEdit = "Укажите объект для редактирования.";

class ChangeParam : public Shape {
public:
    // Construction steps: picking shapes, one after another; Done would complete the tool,
    // and nothing goes there (the mode ends when another tool is chosen).
    enum class Step : int { Pick = 0, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // Picking, a tool that produces results (none).
    ChangeParam();
    ~ChangeParam() override;

    ShapeKind Kind() const override { return ShapeKinds::ChangeParam; }
    // Complete at Done.
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {}; }
    void ForgetReferencesTo(const DyingShapes& gone) override;

    // The shape the tool's last search found under the cursor, or null; not owned.
    Shape* ShapeUnderCursor() const { return shapeUnderCursor_; }
    void SetShapeUnderCursor(Shape* shape) { shapeUnderCursor_ = shape; }

private:
    Shape* shapeUnderCursor_ = nullptr;   // not owned
};

// The shapes whose pen width and dash type the parameter dialog edits: straight lines and
// curves (and the kinds derived from them).
bool HasLineParams(const Shape& s);
