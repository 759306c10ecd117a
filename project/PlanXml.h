// PlanXml: the "Plan" stream (the drawings of the general plan and plans 1..6 in one
// document), read through the plan readers of the shape-kind table. Stateless; the plan
// document (ProjectPlans) owns the plans.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/xml/UnreadableNumbers.h"
#include "model/xml/XmlDoc.h"

class Manag;
class ManagList;
class ManagPlan;
class Shape;
class StgFile;

// The plan view's plans in its order: 0 the general plan, then the plans of measuring
// objects 1 to 6. A missing plan is null.
using PlanSet = std::array<ManagPlan*, 7>;

// The text of the "Plan" stream: root "name", then the drawing of every plan in plan
// order. An Err of a writer passes to the caller (the save then fails).
std::string SavePlansXml(const PlanSet& plans);

// True when a shape on one of the plans shows a picture read only partly (its data
// damaged): a picture fragment, a vehicle.
bool AnyPartlyReadPicture(const PlanSet& plans);

// The "Plan" text split into lines and objects once, for every plan that reads it: a
// large plan is not parsed again for each plan, for the general plan and for the check of
// how much of it was stored. It also keeps the tally of that reading (which objects a plan
// took), so a reading changes it. Owned by the caller for the length of one reading.
class PlanDocument {
public:
    explicit PlanDocument(const std::string& text);
    // The document notes into the tally beside it, so a copy would note into the original's.
    PlanDocument(const PlanDocument&) = delete;
    PlanDocument& operator=(const PlanDocument&) = delete;

    // An empty text stands for plans without drawings.
    bool Empty() const { return empty_; }
    const XmlDoc& Doc() const { return doc_; }
    // The numbers of the document the readings could not read.
    const UnreadableNumbers& Unreadable() const { return unreadable_; }
    // The "Object" elements; none when the document has no root.
    const std::optional<std::vector<XmlDoc::LineRange>>& Objects() const { return objects_; }

    // The readings note which objects a plan took, so every object that no plan took is
    // counted: one of a kind no plan reads (an unknown or missing type, a photograph's
    // kind), an unreadable one, one naming nodes the open could not make. Those whose
    // pictures found no memory to be decoded in are counted apart: the file holds them whole.
    void MarkTaken(std::size_t object);
    void MarkWithoutMemory(std::size_t object);
    std::size_t UntakenObjects() const;
    std::size_t UntakenForLackOfMemory() const;
    // The elements of the taken objects and of the root no reading took (XmlDoc::UnreadElements).
    std::vector<std::string> UnreadElements() const;

private:
    bool empty_;
    UnreadableNumbers unreadable_;
    XmlDoc doc_;
    std::optional<std::vector<XmlDoc::LineRange>> objects_;
    std::vector<bool> taken_;
    std::vector<bool> withoutMemory_;
};

// Reads the objects of `plan` from the whole "Plan" text into its drawing. A plan keeps
// the objects of its own measuring object (a DimLine without "orientNumber" belongs to
// plan 1); with `all` it keeps every object and gives each its own number. Stored
// photograph numbers go through `photos`' translation of the last sort. Pictures of the
// plan's fragments come from `file` (none without it). False when an Err ended the
// reading; the objects read until then stay.
bool ReadPlanXml(ManagPlan& plan, const std::string& text, bool all, const ManagList& photos,
                 const StgFile* file = nullptr);
bool ReadPlanXml(ManagPlan& plan, PlanDocument& document, bool all, const ManagList& photos,
                 const StgFile* file = nullptr);

// Every plan reads the text in plan order; false when any plan's reading was cut short.
bool LoadPlansXml(const PlanSet& plans, const std::string& text, const ManagList& photos,
                  const StgFile* file = nullptr);
bool LoadPlansXml(const PlanSet& plans, PlanDocument& document, const ManagList& photos,
                  const StgFile* file = nullptr);
