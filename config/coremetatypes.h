#pragma once

// Registers, by name, every core type that queued signals carry between
// threads: the Windows-named integers and their lists ("DWORD",
// "QList<DWORD>", "QList<BOOL>", ...), the configuration records
// ("MouseButtonParameterStruct", "LightColorParam"), the button display
// states ("MouseKeyStringState", "MouseKeyStateAndString" and its list), the
// shared-centre item ("TransferModel") and the tip kind
// ("GSMDialogTipsType"). Called at start and by every object whose signals
// carry them; safe to call more than once, from any thread.
void registerCoreMetaTypes();
