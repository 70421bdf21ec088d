/*
 * Builds a whole Petal file as one string, in a single pass with no input but the class count, so
 * the same count gives the same text each time. PetalModel walks the class indices category by
 * category and appends nested parenthesised objects. The two name functions turn an index into a
 * name both where an object is defined and where another refers to it, so the references resolve.
 * Callers use them too, to find a category again after an import.
 */
#pragma once
// The Petal text of a model as users bring it from the drawing tool: a
// hundred categories of classes, each class with two attributes and an
// operation; two classes in five derive from the class before them, two in
// five are associated with the next class; the class "Hub", first of the
// first category, is used by one class in a hundred: the type of an
// attribute of it, and the end of an association from it.

#include <string>

namespace bench
{

constexpr int kPetalCategories = 100;

inline std::string PetalClassName(int i)
{
    return i == 0 ? std::string("Hub") : "C" + std::to_string(i);
}

inline std::string PetalCategoryName(int category)
{
    // Names count from one and are padded to three digits: category 0 gives Cat001, category 99
    // gives Cat100. The min keeps the unsigned subtraction from wrapping if a number ever has more
    // than three digits.
    const std::string number = std::to_string(category + 1);
    return "Cat" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number;
}

inline std::string PetalModel(int classes)
{
    // The count should be a positive multiple of kPetalCategories, since the outer loop steps by
    // this quotient and qualified divides by it: 5,000 classes give 50 in each category.
    const int perCategory = classes / kPetalCategories;
    // The category follows from the index alone, so a class can be named before it is written:
    // with 50 to a category, class 51 is "Logical View::Cat002::C51".
    auto qualified = [perCategory](int i)
    { return "\"Logical View::" + PetalCategoryName(i / perCategory) + "::" + PetalClassName(i) + "\""; };
    std::string text = "(object Petal\n    version 42)\n\n(object Design \"Logical View\"\n"
                       "    root_category (object Class_Category \"Logical View\"\n"
                       "        logical_models (list unit_reference_list\n";
    for (int first = 0; first < classes; first += perCategory)
    {
        text += "            (object Class_Category \"" + PetalCategoryName(first / perCategory) + "\"\n"
                "                logical_models (list unit_reference_list\n";
        for (int i = first; i < first + perCategory; ++i)
        {
            text += "                    (object Class \"" + PetalClassName(i) + "\"\n";
            // Classes 1 and 3 of each five derive from 0 and 2, which have no superclass, so
            // inheritance is one level deep and i - 1 is never negative.
            if (i % 5 == 1 || i % 5 == 3)
                text += "                        superclasses (list inheritance_relationship_list\n"
                        "                            (object Inheritance_Relationship\n"
                        "                                supplier " + qualified(i - 1) + "))\n";
            text += "                        class_attributes (list class_attribute_list\n"
                    "                            (object ClassAttribute \"count\"\n"
                    "                                type \"int\")\n";
            if (i % 100 == 50)
                text += "                            (object ClassAttribute \"hub\"\n"
                        "                                type \"Hub\")\n";
            text += "                            (object ClassAttribute \"name\"\n"
                    "                                type \"String\"))\n"
                    "                        operations (list Operations\n"
                    "                            (object Operation \"run\"\n"
                    "                                parameters (list Parameters\n"
                    "                                    (object Parameter \"times\"\n"
                    "                                        type \"long\"))\n"
                    "                                result \"double\")))\n";
            // The class object is closed by now, so the association stands beside it in the
            // category's list.
            if ((i % 5 == 0 || i % 5 == 2) && i + 1 < classes)
                text += "                    (object Association \"$UNNAMED$" + std::to_string(i) + "\"\n"
                        "                        roles (list role_list\n"
                        "                            (object Role \"from\"\n"
                        "                                supplier " + qualified(i) + ")\n"
                        "                            (object Role \"to\"\n"
                        "                                supplier " + qualified(i + 1) + "\n"
                        "                                client_cardinality (value cardinality \"0..n\")\n"
                        "                                is_navigable TRUE)))\n";
            // Class 50 also meets the condition above; the "hub" in the name keeps its two
            // associations apart.
            if (i % 100 == 50)
                text += "                    (object Association \"$UNNAMED$hub" + std::to_string(i) + "\"\n"
                        "                        roles (list role_list\n"
                        "                            (object Role \"user\"\n"
                        "                                supplier " + qualified(i) + ")\n"
                        "                            (object Role \"hub\"\n"
                        "                                supplier " + qualified(0) + "\n"
                        "                                is_navigable TRUE)))\n";
        }
        text += "                ))\n";
    }
    // Closes the list, the root category and the design opened at the start.
    return text + "        )))\n";
}

} // namespace bench
