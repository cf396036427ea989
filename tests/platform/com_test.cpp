/*
 * Tests the COM layer: interface identifiers, result codes, reference counting through com_ptr,
 * and blobs. bird implements a two-step interface chain and bumps an int owned by the test when it
 * dies, so a test can pass references through holders and threads and then read off whether the
 * object went exactly when its last reference did.
 */
#include "platform/com.h"

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace win32 {
namespace {

struct IAnimal : IUnknown {
    WIN32_COM_INTERFACE(IAnimal, IUnknown)
    virtual int legs() = 0;
};

struct IBird : IAnimal {
    WIN32_COM_INTERFACE(IBird, IAnimal)
    virtual bool flies() = 0;
};

struct ISinger : IUnknown {
    WIN32_COM_INTERFACE(ISinger, IUnknown)
};

// Counts its destructions, so a missing or extra Release shows.
class bird final : public com_object<IBird> {
public:
    // Keeps a reference to the caller's counter, so that int must outlive the object.
    explicit bird(int& destroyed) : m_destroyed(destroyed) {}
    ~bird() override { ++m_destroyed; }
    int legs() override { return 2; }
    bool flies() override { return true; }

private:
    int& m_destroyed;
};

TEST(com, identifiers_differ_by_name_and_are_stable) {
    EXPECT_NE(__uuidof(IAnimal), __uuidof(IBird));
    EXPECT_NE(__uuidof(IUnknown), __uuidof(ISinger));
    EXPECT_EQ(__uuidof(IBird), guid_from_name("IBird"));
    // Evaluated while compiling, so guid_from_name has to stay constexpr.
    static_assert(guid_from_name("ID3D11Device") == guid_from_name("ID3D11Device"));
}

TEST(com, result_codes_keep_their_bits_and_sign) {
    // HRESULT is signed: 0x80070057 has its top bit set and reads as -2147024809, and FAILED tests
    // that sign.
    EXPECT_EQ(E_INVALIDARG, -2147024809);
    EXPECT_EQ(E_FAIL, -2147467259);
    EXPECT_EQ(E_NOINTERFACE, -2147467262);
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_OUTOFMEMORY));
}

TEST(com, query_interface_walks_the_chain_and_adds_a_reference) {
    int destroyed = 0;
    // adopt takes over the reference a new object starts with and adds none.
    auto object = com_ptr<IBird>::adopt(new bird(destroyed));
    com_ptr<IAnimal> animal;
    ASSERT_EQ(object->QueryInterface(IID_PPV_ARGS(animal.receive())), S_OK);
    EXPECT_EQ(animal->legs(), 2);
    EXPECT_EQ(static_cast<IAnimal*>(object.get()), animal.get());
    EXPECT_TRUE(object.as<IUnknown>());

    // Starts non-null so that the failed query can be seen to clear it.
    void* singer = &destroyed;
    EXPECT_EQ(object->QueryInterface(__uuidof(ISinger), &singer), E_NOINTERFACE);
    EXPECT_EQ(singer, nullptr);
    EXPECT_FALSE(object.as<ISinger>());
    EXPECT_EQ(object->QueryInterface(__uuidof(IAnimal), nullptr), E_POINTER);

    // animal still owns the reference its query added, so the object dies at the second reset.
    object.reset();
    EXPECT_EQ(destroyed, 0);
    animal.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(com, the_holder_releases_once_per_reference_it_owns) {
    int destroyed = 0;
    IBird* raw = new bird(destroyed);
    {
        com_ptr<IBird> shared(raw);  // adds its own reference
        com_ptr<IBird> copy = shared;
        // The count runs 1 for raw, 2 with shared, 3 with copy; the move leaves it at 3, and the
        // end of the scope brings it back to 1.
        com_ptr<IBird> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved, shared);
    }
    EXPECT_EQ(destroyed, 0);
    com_ptr<IBird> holder = com_ptr<IBird>::adopt(raw);
    // detach gives the pointer up without a Release, so the count is still 1 when the pointer is
    // stored again.
    IBird* detached = holder.detach();
    EXPECT_FALSE(holder);
    *holder.receive() = detached;
    holder.receive();  // a second receive releases what the first one filled
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(holder.get(), nullptr);
}

TEST(com, counts_are_atomic) {
    int destroyed = 0;
    auto object = com_ptr<IBird>::adopt(new bird(destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([raw = object.get()] {
            for (int i = 0; i < 1000; ++i) com_ptr<IBird> copy(raw);
        });
    }
    for (auto& thread : threads) thread.join();
    // One reference from the holder plus this one; an update lost among the 4000 pairs would give
    // another number.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
}

TEST(com, blobs_hold_bytes_and_texts_end_in_a_counted_nul) {
    com_ptr<ID3DBlob> empty;
    ASSERT_EQ(D3DCreateBlob(16, empty.receive()), S_OK);
    ASSERT_EQ(empty->GetBufferSize(), 16u);
    const auto* zeros = static_cast<const unsigned char*>(empty->GetBufferPointer());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(zeros[i], 0);
    EXPECT_EQ(D3DCreateBlob(1, nullptr), E_POINTER);

    const std::byte bytes[] = {std::byte{1}, std::byte{2}, std::byte{3}};
    const com_ptr<ID3DBlob> copy = make_blob(bytes);
    ASSERT_EQ(copy->GetBufferSize(), 3u);
    EXPECT_EQ(std::memcmp(copy->GetBufferPointer(), bytes, 3), 0);

    const com_ptr<ID3DBlob> text = make_text_blob("warning X");
    EXPECT_EQ(text->GetBufferSize(), 10u);
    EXPECT_STREQ(static_cast<const char*>(text->GetBufferPointer()), "warning X");
}

} // namespace
} // namespace win32
