// Temporary: lets the tutorial tests link until the run controller's sources land.
#include "game/GameController.h"
#include "level/Section.h"

GameController* GameController::instance() { return nullptr; }
GameController::GameController() = default;
GameController::~GameController() = default;
void GameController::TutorShoot() {}
void GameController::EndTutor() {}
void GameController::Awake() {}
void GameController::OnEnable() {}
void GameController::OnDisable() {}
void GameController::Start() {}
void GameController::Update() {}
void GameController::FixedUpdate() {}
void GameController::OnApplicationFocus(bool) {}
