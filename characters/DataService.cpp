/*
 * Holds one save record in memory behind a single shared reference that Instance() and Awake()
 * both fill. The first component to wake claims that reference, persists across scenes and loads
 * the record. Callers then edit it through SaveData(), and the edits reach the disk only when
 * WriteSaveData is called.
 */
#include "characters/DataService.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "shell/GameSettings.h"

namespace characters {
namespace {

engine::Ref<DataService>& Known() {
    static engine::Ref<DataService> instance;
    return instance;
}

}  // namespace

DataService& DataService::Instance() {
    engine::Ref<DataService>& known = Known();
    if (!known) {
        engine::Engine& e = engine::Engine::Get();
        if (auto* found = e.FindObjectOfType<DataService>()) {
            known = found;
        } else {
            engine::GameObject* host = e.CreateObject("DataService");
            // Awake runs inside AddComponent and makes the new component the known store.
            auto* made = host->AddComponent<DataService>();
            if (!known) known = made;
        }
    }
    return *known;
}

void DataService::Awake() {
    engine::Ref<DataService>& known = Known();
    if (known && known.get() != this) {
        engine::Debug::Log("awake !=this");
        engine::Destroy(this);
        return;
    }
    engine::Debug::Log("awake else");
    known = this;
    engine::DontDestroyOnLoad(&gameObject());
    // A record that already exists, from an earlier SaveData() or LoadSaveData() call, is kept
    // instead of being overwritten from the file.
    if (!m_saveData) LoadSaveData(shell::GameSettings::SAVE_DATA_FILE_PATH);
}

characters::SaveData& DataService::SaveData() {
    if (!m_saveData) m_saveData = std::make_unique<characters::SaveData>();
    return *m_saveData;
}

// Both branches replace the owned object, so a reference obtained earlier from SaveData() dangles
// after this call and must be fetched again.
void DataService::LoadSaveData(const std::string& dataSaveFilePath) {
    if (engine::Files::Exists(dataSaveFilePath))
        m_saveData = std::make_unique<characters::SaveData>(
            characters::SaveData::ReadFromFile(dataSaveFilePath));
    else
        m_saveData = std::make_unique<characters::SaveData>();
}

bool DataService::WriteSaveData(const std::string& dataSaveFilePath) {
    return SaveData().WriteToFile(dataSaveFilePath);
}

}  // namespace characters
