#pragma once
// A component sink that tells whether the parts it is given make exactly a given object, without
// building anything: an undo step keeps the object written for a control before when the control
// writes the same again, and most controls of a screen do not change in a step.
#include "platform/ComponentText.h"

#include <vector>

namespace pw {

class ComponentObjectComparer final : public ComponentSink {
public:
    explicit ComponentObjectComparer(const ComponentObject& expected) : m_expected(expected) {}

    // True once the outermost object has ended and every part matched the expected object, its
    // properties (names, values, order, collections) and nested objects, none missing or more.
    bool Same() const { return m_same && m_ended; }

    void BeginObject(const QString& name, const QString& className) override;
    void EndObject() override;
    void Property(QStringView prefix, QStringView name, ComponentValue value) override;
    void Integer(QStringView prefix, QStringView name, qint64 v) override;
    void String(QStringView prefix, QStringView name, const QString& text) override;
    void Ident(QStringView prefix, QStringView name, const QString& text) override;
    void BeginCollection(QStringView prefix, QStringView name) override;
    void BeginItem() override;
    void EndItem() override;
    void EndCollection() override;
    void Object(const ComponentObject& object) override;

private:
    // The expected property that comes next in the open list when it is named prefix.name; else
    // the comparison fails and nullptr is returned.
    const ComponentProperty* Next(QStringView prefix, QStringView name);
    // Compares the next expected property with a value of the type and text and no other parts.
    template <typename Text>
    void Compare(QStringView prefix, QStringView name, ComponentValue::Type type, const Text& text);
    void Fail() { m_same = false; }

    struct OpenList {
        const std::vector<ComponentProperty>* properties;
        size_t next = 0;
    };
    struct OpenCollection {
        const std::vector<std::vector<ComponentProperty>>* items;
        size_t next = 0;
    };

    const ComponentObject& m_expected;
    std::vector<OpenList> m_lists;
    std::vector<OpenCollection> m_collections;
    size_t m_nextChild = 0;
    int m_depth = 0;
    bool m_same = true;
    bool m_ended = false;
};

} // namespace pw
