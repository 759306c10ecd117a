// PlanXml: the "Plan" stream (the drawings of the general plan and plans 1..6 in one
// document) and the table of class readers for stored objects. Stateless; the plan view owns the plans.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "model/XmlDoc.h"

class Manag;
class ManagList;
class ManagPlan;
class Shape;

// The plan view's plans in its order: 0 the general plan, then the plans of measuring
// objects 1 to 6. A missing plan is null.
using PlanSet = std::array<ManagPlan*, 7>;

// Reads one stored "Object" element of a class into a new shape for `owner` (a photograph
// or a plan manager); `photos` translates stored photograph numbers. Null when the
// element does not make a shape.
using ShapeXmlReader = std::function<std::unique_ptr<Shape>(const XmlDoc& doc, const XmlDoc::LineRange& object,
                                                            Manag& owner, const ManagList& photos)>;

// The reader of a "type" attribute for the classes read by the plan and photograph
// readers through this table ("MyText", "SlineHide", "Sline", "Spline",
// "DimSpline", "Voronka", "DimPlan", "RectShape", "Arc1", "BmpRect", "CarFrag"): each class
// registers its own reader once; a type without one is passed over.
void RegisterShapeXmlReader(const std::string& type, ShapeXmlReader reader);
const ShapeXmlReader* FindShapeXmlReader(const std::string& type);

// The text of the "Plan" stream: root "name", then the drawing of every plan in plan
// order. An Err of a writer passes to the caller (the save then fails).
std::string SavePlansXml(const PlanSet& plans);

// Reads the objects of `plan` from the whole "Plan" text into its drawing. A plan keeps
// the objects of its own measuring object (a DimLine without "orientNumber" belongs to
// plan 1); with `all` it keeps every object and gives each its own number. Stored
// photograph numbers go through `photos`' translation of the last sort. False when an Err
// ended the reading; the objects read until then stay.
bool ReadPlanXml(ManagPlan& plan, const std::string& text, bool all, const ManagList& photos);

// Every plan reads the text in plan order; false when any plan's reading was cut short.
bool LoadPlansXml(const PlanSet& plans, const std::string& text, const ManagList& photos);
