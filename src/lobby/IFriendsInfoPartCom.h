#pragma once
// The base of the buddies popup's tabs: a scrolling list of slots, or the placard when there is
// nothing to list. Marked dirty by the buddy manager, a tab rebuilds on its next frame while it
// shows (a tab changed while hidden rebuilds when it is next shown). Building shows the large
// overlay until every slot is ready, one frame per step.
#include <vector>

#include "lobby/FRIENDSINFO_TYPE.h"
#include "runtime/Component.h"

namespace rt {
class Grid;
class ScrollView;
}  // namespace rt
class FriendSlotInfo;

class IFriendsInfoPartCom : public rt::Component {
public:
    virtual FRIENDSINFO_TYPE GetFriendType() { return FRIENDSINFO_TYPE::__MAX__; }

    // Builds the tab's list area and placard under `parent` (the popup's card).
    void Build(rt::GameObject* parent, const std::string& emptyKey, const std::string& emptyFallback);

    bool m_dirtyInfo = false;
    rt::ScrollView* m_scrollView = nullptr;
    rt::Grid* m_grid = nullptr;
    rt::GameObject* m_onList = nullptr;
    rt::GameObject* m_emptyList = nullptr;
    std::vector<FriendSlotInfo*> m_friendSlotList;
    // Frames left in the building routine (0: not building).
    int m_buildStep = 0;

protected:
    void Update() override;
    // Hidden mid-build (the popup closed, another tab chosen): its overlay goes with it, and the
    // list is built again when it shows.
    void OnDisable() override;

    // Fills the slots from the source; false when there is nothing to list.
    virtual bool HasEntries() = 0;
    virtual void FillSlots() = 0;
    // Where the grid is laid out: in the first step (requests, buddies) or the second (the rest).
    virtual bool LayOutFirst() const { return false; }

    FriendSlotInfo* AddSlot();
    virtual void Rebuild();

private:
    void ClearSlots();
    void LayOut();
};
