// CObArray holds object pointers without owning the objects.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "fw/CObArray.h"

namespace {

// Counts its live instances through a shared counter, so a test can tell whether the array
// destroyed any object.
class Counted : public CObject {
public:
    explicit Counted(int& alive) : m_alive(alive) { ++m_alive; }
    ~Counted() override { --m_alive; }

private:
    int& m_alive;
};

TEST(CObArray, HoldsPointersAndDeletesNothing)
{
    int alive = 0;
    Counted a(alive);
    Counted b(alive);
    {
        CObArray array;
        array.Add(&a);
        // Index 3 is past the end, so the array grows to four elements and fills indexes 1 and 2
        // with null.
        array.SetAtGrow(3, &b);
        EXPECT_EQ(array.GetSize(), 4);
        EXPECT_EQ(array[1], nullptr) << "growth fills with null";
        array.RemoveAt(0);
        // RemoveAt(0) shifts the later elements down, so b moves from index 3 to 2.
        EXPECT_EQ(array[2], &b);
        array.RemoveAll();
    }
    // Both objects are still alive after RemoveAll and the array's destructor, so neither deletes
    // what it points to.
    EXPECT_EQ(alive, 2);
}

TEST(CObArray, DeletingThroughTheBaseRunsTheDerivedDestructor)
{
    int alive = 0;
    CObject* object = new Counted(alive);
    delete object;
    EXPECT_EQ(alive, 0);
}

TEST(CObArray, AppendToItselfAndBadIndexes)
{
    int alive = 0;
    Counted a(alive);
    CObArray array;
    array.Add(&a);
    array.InsertAt(0, nullptr, 2);
    // Appending the array to itself returns the old size, 3, where the copied elements start, and
    // doubles the size to 6.
    EXPECT_EQ(array.Append(array), 3);
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array[5], &a);
    EXPECT_THROW(array.GetAt(6), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(5, 2), std::out_of_range);
    EXPECT_THROW(array.SetAtGrow(-1, nullptr), std::out_of_range);
    // An int index cannot reach past INT_MAX elements.
    EXPECT_THROW(array.SetAtGrow(INT_MAX, nullptr), std::length_error);
    EXPECT_THROW(array.InsertAt(INT_MAX, nullptr), std::length_error);
    EXPECT_THROW(array.InsertAt(0, nullptr, INT_MAX), std::length_error);
    // The size is still 6, so none of the refused calls changed the array.
    EXPECT_EQ(array.GetSize(), 6);
}

}  // namespace
