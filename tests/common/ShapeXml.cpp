/*
 * Writes a shape as XML under a given root, and loads that text back to list its Object elements.
 */
#include "common/ShapeXml.h"

#include "model/shape/Shape.h"

std::string Written(Shape& shape, const char* root) {
    XmlDoc doc;
    doc.AddRoot(root);
    shape.WriteXml(doc);
    return doc.ToString();
}

void StoreShape(Shape& shape, const char* root, StoredObjects& out) {
    out.text = Written(shape, root);
    out.doc.LoadStream(out.text);
    out.objects = out.doc.FindChildren(out.doc.Lines(), "Object");
}
