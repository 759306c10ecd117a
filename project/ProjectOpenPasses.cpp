// The node and line passes of a photograph's stored document, and the photo set's
// broadcasts that run them (with the node computations) after the fit of an open or merge.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeKindTable.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/HostServices.h"

namespace {

std::string TypeOf(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::string type;
    doc.GetAttr(object.begin, "type", type);
    return type;
}

void ShowError(const Err& e) { Host().MessageBox(LogDetailAndGetMessage(e), "ZKV", MsgButtons::Ok); }

// One pass over the photograph's stored objects: each object of a class that reads itself
// in this pass joins list 1, in stored order. An Err is shown and ends the pass (and sets
// `cutShort` when given).
std::size_t ReadPass(Manag& photo, PhotoReadPass pass, const std::vector<int>& skipped, const ManagList& set,
                     bool* cutShort) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    std::size_t dropped = 0;
    const ShapeReadContext at{photo, set, skipped, nullptr, &dropped};
    try {
        for (const XmlDoc::LineRange& object : photo.xml.FindChildren(photo.xml.Lines(), "Object")) {
            const ShapeKindEntry* kind = table.PhotoReaderOf(TypeOf(photo.xml, object));
            if (!kind || kind->photoPass != pass) continue;
            if (std::unique_ptr<Shape> shape = kind->photoReader(photo.xml, object, at))
                photo.list1.Append(std::move(shape));
        }
    } catch (const Err& e) {
        if (cutShort) *cutShort = true;
        ShowError(e);
    }
    return dropped;
}

}  // namespace

std::size_t Manag::ReadNodesXml(const std::vector<int>& skipped, const ManagList& set, bool* cutShort) {
    return ReadPass(*this, PhotoReadPass::Nodes, skipped, set, cutShort);
}

void Manag::ReadLinesXml(const ManagList& set, bool* cutShort) {
    ReadPass(*this, PhotoReadPass::Lines, {}, set, cutShort);
}

void ManagList::ComputeStereoAll(bool quiet) {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ComputeStereoNodes(quiet);
    if (!quiet) UpdatePhotoNavButtons();
}

void ManagList::ComputeMonoAll() {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ComputeMonoNodes();
}

std::vector<std::pair<const Manag*, std::size_t>> ManagList::ReadNodesAll(const std::vector<int>& skipped,
                                                                           std::vector<const Manag*>* cutShort) {
    std::vector<std::pair<const Manag*, std::size_t>> dropped;
    for (auto& m : photos) {
        if (!m->FindOrientir()) continue;
        bool cut = false;
        if (const std::size_t n = m->ReadNodesXml(skipped, *this, &cut)) dropped.emplace_back(m.get(), n);
        if (cut && cutShort) cutShort->push_back(m.get());
    }
    return dropped;
}

void ManagList::ReadLinesAll(std::vector<const Manag*>* cutShort) {
    for (auto& m : photos) {
        if (!m->FindOrientir()) continue;
        bool cut = false;
        m->ReadLinesXml(*this, &cut);
        if (cut && cutShort) cutShort->push_back(m.get());
    }
}
