/*
 * Keeps the booster table and the player's booster counts. The table starts as the built-in one
 * and is replaced whole by InitData, which runs when DataController raises onBoostDataReady while
 * this component is enabled. Counts live apart from the table in Prefs, one key per booster, and
 * the table supplies a default until the first change. Lookups match entries by the enumerator's
 * name, and AddBoost stores first and then tells the listeners.
 */
#include "game/level_screens/BoostManager.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "game/foundation/DataController.h"

namespace {

// The enumerator's name is part of the stored key and is also what table entries are matched on,
// so renaming one loses both the saved count and the entry.
std::string CountKey(BoostType type) {
    return "BOOST_COUNT_" + std::string(EnumName(type));
}

}  // namespace

void BoostManager::OnEnable() {
    boostDataReady = DataController::onBoostDataReady.Add([this] { InitData(); });
}

// The handler captures this, so it has to come off the static event before the component goes
// away.
void BoostManager::OnDisable() {
    DataController::onBoostDataReady.Remove(boostDataReady);
}

// Overwrites boostData in place, so a pointer from GetBoost or GetBoostAndActiveAtLevel must not
// be kept across this call.
void BoostManager::InitData() {
    const DataController* data = DataController::Instance.Get();
    boostData = data && data->boost ? *data->boost : boostLocalData;
}

const BoostInfo* BoostManager::GetBoost(BoostType type) const {
    const std::string_view name = EnumName(type);
    for (const auto* list : {&boostData.boost, &boostData.mega_boost})
        for (const BoostInfo& b : *list)
            if (b.boost_name == name) return &b;
    return nullptr;
}

// A stored key wins even when its value is 0, so a player who used up the default does not get it
// back.
int BoostManager::GetBoostAmount(BoostType type) const {
    const std::string key = CountKey(type);
    if (engine::Prefs::HasKey(key)) return engine::Prefs::GetInt(key, 0);
    const std::string_view name = EnumName(type);
    for (const auto* list : {&boostData.mega_boost, &boostData.boost})
        for (const BoostInfo& b : *list)
            if (b.boost_name == name) return b.default_number;
    return 0;
}

// Going through GetBoostAmount makes the first change start from the default: with a default of 2
// and a value of -1, 1 is stored and read from then on. The event follows the write so that a
// listener reads the new count.
void BoostManager::AddBoost(BoostType type, int value) {
    engine::Prefs::SetInt(CountKey(type), GetBoostAmount(type) + value);
    OnChangeCount.Invoke(type);
}

// Because a returned entry is marked, a repeat call for the same level moves on to the next match
// or null; the built-in table has only Magnet for level 3.
const BoostInfo* BoostManager::GetBoostAndActiveAtLevel(int level) {
    for (const auto* list : {&boostData.boost, &boostData.mega_boost})
        for (const BoostInfo& b : *list)
            if (b.level_unlock == level && !b.is_active()) {
                b.SetIsActive(true);
                return &b;
            }
    return nullptr;
}

BoostData BoostManager::BuiltInTable() {
    auto entry = [](const char* name, int unlock, int count, int price, ZqLanguage text) {
        BoostInfo b;
        b.boost_name = name;
        b.level_unlock = unlock;
        b.default_number = count;
        // Copied before the move on the next line, which may leave text empty.
        b.description = text.en;
        b.language_description = std::move(text);
        b.price = price;
        return b;
    };
    // Each booster unlocks on the level whose tutorial shows it.
    BoostData table;
    table.boost = {
        entry("Magnet", 3, 2, 150,
              {.zh = "吸走三个相同的物品",
               .pt = "Recolhe três objetos iguais",
               .fr = "Attire trois objets identiques",
               .es = "Atrae tres objetos iguales",
               .vi = "Hút ba vật giống nhau",
               .en = "Pulls three alike into the bar",
               .ar = "يجذب ثلاثة أشياء متشابهة",
               .id = "Menarik tiga benda yang sama",
               .th = "ดูดของที่เหมือนกันสามชิ้น"}),
        entry("Undo", 5, 2, 100,
              {.zh = "撤回最后一个物品",
               .pt = "Devolve o último objeto",
               .fr = "Renvoie le dernier objet",
               .es = "Devuelve el último objeto",
               .vi = "Trả lại vật cuối cùng",
               .en = "Sends the last object back",
               .ar = "يعيد آخر شيء",
               .id = "Mengembalikan benda terakhir",
               .th = "ส่งของชิ้นสุดท้ายกลับ"}),
        entry("Freeze", 9, 2, 150,
              {.zh = "冻结时间",
               .pt = "Congela o tempo",
               .fr = "Gèle le temps",
               .es = "Congela el tiempo",
               .vi = "Đóng băng thời gian",
               .en = "Freezes the countdown",
               .ar = "يجمد الوقت",
               .id = "Membekukan waktu",
               .th = "หยุดเวลา"}),
        entry("Fan", 7, 2, 100,
              {.zh = "吹散物品",
               .pt = "Espalha os objetos",
               .fr = "Mélange les objets",
               .es = "Mezcla los objetos",
               .vi = "Thổi tung các vật",
               .en = "Shuffles the pile",
               .ar = "يخلط الأشياء",
               .id = "Mengacak tumpukan",
               .th = "สลับกองของ"}),
    };
    table.mega_boost = {
        entry("Airplane", 11, 1, 200,
              {.zh = "开局清除物品",
               .pt = "Limpa objetos no início",
               .fr = "Retire des objets au départ",
               .es = "Quita objetos al empezar",
               .vi = "Dọn vật khi bắt đầu",
               .en = "Clears objects at the start",
               .ar = "يزيل أشياء عند البدء",
               .id = "Membersihkan benda di awal",
               .th = "เก็บของตอนเริ่ม"}),
        entry("MegaClock", 13, 1, 200,
              {.zh = "多30秒",
               .pt = "Mais 30 segundos",
               .fr = "30 secondes de plus",
               .es = "30 segundos más",
               .vi = "Thêm 30 giây",
               .en = "30 more seconds",
               .ar = "30 ثانية إضافية",
               .id = "30 detik lagi",
               .th = "เพิ่ม 30 วินาที"}),
    };
    return table;
}
