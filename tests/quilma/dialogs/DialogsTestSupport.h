#pragma once
// The dialogs' tests run offscreen with one application and Quilma's menus,
// toolbars and dialog templates for the whole process.

// Makes the application and adds the resources once.
void EnsureDialogsApp();
