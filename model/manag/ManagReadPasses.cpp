// The node and line passes of a photograph's stored document, and the photo set's
// broadcasts that run them (with the node computations) after the fit of an open or merge.
#include <algorithm>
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

// The type of the measuring object, which the header pass reads before the fit.
constexpr const char* kMeasuringObjectType = "Orientir";

// A type that no class of the program stores its objects under: damaged. Classes that are
// stored but not read back on photographs are passed over as ever.
bool UnknownType(const ShapeKindTable& table, const std::string& type) {
    const std::vector<ShapeKindEntry>& entries = table.Entries();
    return type != kMeasuringObjectType && std::none_of(entries.begin(), entries.end(), [&](const ShapeKindEntry& e) {
               return !e.xmlType.empty() && e.xmlType == type;
           });
}

// Values the objects of a photograph store for the plans' readers, which the photograph's
// own readers pass over: their numbers are checked all the same, so damage to them is
// named, and for the kinds whose writers always store them, so is a missing one.
struct StoredForPlans {
    const char* type;
    std::vector<const char*> keys;
};
const StoredForPlans kStoredForPlans[] = {
    {"MapNode", {"orientNumber", "page1", "page2"}},
    {"MapNodeMono", {"orientNumber"}},
    {"DimLine", {"orientNumber", "page1a", "page2a", "page1b", "page2b", "iLine"}},
};

void CheckStoredForPlans(const XmlDoc& doc, const XmlDoc::LineRange& object, const std::string& type) {
    for (const StoredForPlans& kind : kStoredForPlans) {
        for (const char* key : kind.keys) {
            double ignored = 0.0;
            if (type == kind.type) doc.FindNeededNumber(object, key, ignored);
            else doc.FindNumber(object, key, ignored);
        }
    }
}

// One pass over the photograph's stored objects: each object of a class that reads itself
// in this pass joins list 1, in stored order. An Err is shown and ends the pass (and sets
// `cutShort` when given). `unbuilt` counts the objects of the pass whose reader built
// nothing (other than stereo marks whose partner is not there, which it returns), and in
// the node pass those of a type no class of the program stores.
std::size_t ReadPass(Manag& photo, PhotoReadPass pass, const std::vector<int>& skipped, const ManagList& set,
                     bool* cutShort, std::size_t* unbuilt) {
    const ShapeKindTable& table = ShapeKindTable::Program();
    std::size_t dropped = 0;
    std::size_t notBuilt = 0;
    const auto partnerPoints = [&set](int stored) -> ShapeList* {
        Manag* partner = set.FindManagByNumber(set.TranslateStoredNumber(stored));
        return partner ? &partner->list1 : nullptr;
    };
    const ShapeReadContext at{photo, set, skipped, nullptr, &dropped, nullptr, partnerPoints};
    try {
        for (const XmlDoc::LineRange& object : photo.xml.FindChildren(photo.xml.Lines(), "Object")) {
            const std::string type = TypeOf(photo.xml, object);
            const ShapeKindEntry* kind = table.PhotoReaderOf(type);
            if (!kind) {
                if (pass == PhotoReadPass::Nodes && UnknownType(table, type)) ++notBuilt;
                continue;
            }
            if (kind->photoPass != pass) continue;
            const std::size_t droppedBefore = dropped;
            CheckStoredForPlans(photo.xml, object, type);
            if (std::unique_ptr<Shape> shape = kind->photoReader(photo.xml, object, at)) {
                photo.list1.Append(std::move(shape));
            } else {
                // Counted as dropped or not built; what is inside it is not named again.
                photo.xml.SetAside(object);
                if (dropped == droppedBefore) ++notBuilt;
            }
        }
    } catch (const Err& e) {
        if (cutShort) *cutShort = true;
        ShowError(e);
    }
    if (unbuilt) *unbuilt += notBuilt;
    return dropped;
}

// The stored objects of a photograph that has no measuring object, lost with it: all of
// them when its document holds a measuring object that could not be read, or objects of
// no kind the program reads (the measuring object's own type may be what was damaged).
// A photograph stored without one loses nothing.
std::size_t LostWithoutMeasuringObject(const Manag& photo) {
    const XmlDoc& doc = photo.xml;
    if (doc.ReadLines().size() < 2) return 0;
    const ShapeKindTable& table = ShapeKindTable::Program();
    const std::vector<XmlDoc::LineRange> objects = doc.FindChildren(doc.Lines(), "Object");
    const bool damaged = std::any_of(objects.begin(), objects.end(), [&](const XmlDoc::LineRange& object) {
        const std::string type = TypeOf(doc, object);
        return type == kMeasuringObjectType || UnknownType(table, type);
    });
    return damaged ? objects.size() : 0;
}

}  // namespace

std::size_t Manag::ReadNodesXml(const std::vector<int>& skipped, const ManagList& set, bool* cutShort,
                                std::size_t* unbuilt) {
    return ReadPass(*this, PhotoReadPass::Nodes, skipped, set, cutShort, unbuilt);
}

void Manag::ReadLinesXml(const ManagList& set, bool* cutShort, std::size_t* unbuilt) {
    ReadPass(*this, PhotoReadPass::Lines, {}, set, cutShort, unbuilt);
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

std::vector<std::pair<const Manag*, std::size_t>> ManagList::ReadNodesAll(
    const std::vector<int>& skipped, std::vector<const Manag*>* cutShort,
    std::vector<std::pair<const Manag*, std::size_t>>* unbuilt) {
    std::vector<std::pair<const Manag*, std::size_t>> dropped;
    for (auto& m : photos) {
        std::size_t notBuilt = 0;
        if (!m->FindOrientir()) {
            notBuilt = LostWithoutMeasuringObject(*m);
        } else {
            bool cut = false;
            if (const std::size_t n = m->ReadNodesXml(skipped, *this, &cut, &notBuilt)) dropped.emplace_back(m.get(), n);
            if (cut && cutShort) cutShort->push_back(m.get());
        }
        if (notBuilt && unbuilt) unbuilt->emplace_back(m.get(), notBuilt);
    }
    return dropped;
}

void ManagList::ReadLinesAll(std::vector<const Manag*>* cutShort,
                             std::vector<std::pair<const Manag*, std::size_t>>* unbuilt) {
    for (auto& m : photos) {
        if (!m->FindOrientir()) continue;
        bool cut = false;
        std::size_t notBuilt = 0;
        m->ReadLinesXml(*this, &cut, &notBuilt);
        if (cut && cutShort) cutShort->push_back(m.get());
        if (notBuilt && unbuilt) unbuilt->emplace_back(m.get(), notBuilt);
    }
}
