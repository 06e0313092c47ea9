#pragma once
// An intrusive, circular list link: waits live in coroutine frames, so the scheduler's lists never allocate
// and a wait unlinks itself in O(1) when its frame dies.
namespace engine::detail {

class WaitLink {
  public:
    WaitLink() = default;
    WaitLink(const WaitLink&) = delete;
    WaitLink& operator=(const WaitLink&) = delete;
    ~WaitLink() { Unlink(); }

    bool IsLinked() const { return next != this; }
    void Unlink() {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }

  protected:
    friend class WaitList;
    WaitLink* prev = this;
    WaitLink* next = this;
};

// A sentinel-headed list of links.
class WaitList : public WaitLink {
  public:
    bool IsEmpty() const { return !IsLinked(); }
    WaitLink* Front() const { return next; }
    const WaitLink* End() const { return this; }
    void PushBack(WaitLink& link) {
        link.Unlink();
        link.prev = prev;
        link.next = this;
        prev->next = &link;
        prev = &link;
    }
    // Moves every link of `other` to the end of this list in O(1).
    void SpliceAll(WaitList& other) {
        if (other.IsEmpty()) return;
        WaitLink* first = other.next;
        WaitLink* last = other.prev;
        other.prev = other.next = &other;
        first->prev = prev;
        prev->next = first;
        last->next = this;
        prev = last;
    }
    // Leaves every link unlinked (pointing at itself); for teardown.
    void UnlinkAll() {
        while (!IsEmpty()) Front()->Unlink();
    }
};

}  // namespace engine::detail
