// Every id of the language resource library that the code uses, declared once: strings,
// commands, menus and bitmaps. A string's entry also names the printf directives that its users
// fill in, in order ("" for a text that is never formatted), so a test can check each text of
// every language against what its callers pass.
#pragma once

#include <cstdint>

// X(name, id, printf signature)
#define GATRIX_STRING_IDS(X)                                              \
  /* Labels of the navigator nodes. */                                    \
  X(IDS_NODE_ACCESS_CONTROL, 1000, "")                                    \
  X(IDS_NODE_GROUPS, 1001, "")                                            \
  X(IDS_NODE_USERS, 1002, "")                                             \
  X(IDS_NODE_PERMISSIONS, 1003, "")                                       \
  X(IDS_NODE_WORKSTATION_GROUPS, 1004, "")                                \
  /* Built-in and reserved names; only their equality matters. */         \
  X(IDS_ADMIN_USER_NAME, 2050, "")                                        \
  X(IDS_EVERYONE_USER_NAME, 2051, "")                                     \
  X(IDS_RESERVED_USER_NAME, 2052, "")                                     \
  X(IDS_ADMIN_GROUP_NAME, 5606, "")                                       \
  X(IDS_EVERYONE_GROUP_NAME, 5607, "")                                    \
  /* Descriptions of the built-in groups. */                              \
  X(IDS_ADMIN_GROUP_DESCRIPTION, 2053, "")                                \
  X(IDS_EVERYONE_GROUP_DESCRIPTION, 2054, "")                             \
  /* The default name of a new group (its number). */                     \
  X(IDS_NEW_GROUP_NAME, 2000, "%d")                                       \
  /* Message boxes. */                                                    \
  X(IDS_NO_RIGHT_TO_EDIT, 3015, "")                                       \
  X(IDS_RUNTIME_LEVEL_OUT_OF_RANGE, 3024, "")                             \
  X(IDS_DATA_SET_DAMAGED, 3027, "")                                       \
  X(IDS_DATA_SET_MISSING, 3029, "")                                       \
  X(IDS_DATA_SET_OPEN_FAILED, 3034, "")                                   \
  X(IDS_DATA_SET_OPEN_CAPTION, 3108, "")                                  \
  X(IDS_ACCOUNT_SERVICE_MISSING, 5468, "")                                \
  X(IDS_ACCOUNT_SERVICE_CAPTION, 5469, "")                                \
  /* The root node's check-in, check-out and undo. */                    \
  X(IDS_CHECK_IN_CHECK_OUT_LOST, 3050, "")                                \
  X(IDS_RELOAD_CHECK_OUT_LOST, 3051, "")                                  \
  X(IDS_CHECK_OUT_HELD_ELSEWHERE, 3052, "")                               \
  X(IDS_CHECK_IN_OUT_HELP_TEXT, 3200, "")                                 \
  X(IDS_CHECK_IN_OUT_HELP_DETAIL, 3201, "")                               \
  X(IDS_UNDO_CHECK_OUT_CONFIRM, 5100, "")                                 \
  /* Groups: refused renames and their caption. */                        \
  X(IDS_ADMIN_GROUP_RENAME_REFUSED, 3002, "")                             \
  X(IDS_EVERYONE_GROUP_RENAME_REFUSED, 3003, "")                          \
  X(IDS_GROUP_NAME_CHARACTERS, 3000, "")                                  \
  X(IDS_GROUP_NAME_TAKEN, 3001, "%s")                                     \
  X(IDS_DELETE_GROUP_CONFIRM, 5102, "")                                   \
  X(IDS_DELETE_GROUP_CAPTION, 5107, "")                                   \
  /* Passwords: the policy's warnings and their caption. */               \
  X(IDS_PASSWORD_TOO_LONG, 3017, "")                                      \
  X(IDS_PASSWORD_CHARACTERS, 3019, "")                                    \
  X(IDS_PASSWORD_CAPTION, 3102, "")                                       \
  X(IDS_PASSWORD_TOO_SHORT, 5521, "%1!d!")                                \
  X(IDS_GROUP_CAPTION, 3100, "")                                          \
  /* Audit trail: titles, sources and messages. */                        \
  X(IDS_AUDIT_TITLE_PERMISSIONS, 5000, "")                                \
  X(IDS_AUDIT_SOURCE, 5001, "")                                           \
  X(IDS_AUDIT_TITLE_USERS_GROUPS, 5002, "")                               \
  X(IDS_AUDIT_TITLE_MANAGER, 5003, "")                                    \
  /* Custom-project levels: audit messages (group, old, new level). */    \
  X(IDS_OC_PERMS1_CHANGED, 5004, "%s%d%d")                                \
  X(IDS_OC_PERMS2_CHANGED, 5005, "%s%d%d")                                \
  X(IDS_OC_PERMS3_CHANGED, 5006, "%s%d%d")                                \
  X(IDS_OC_PERMS4_CHANGED, 5007, "%s%d%d")                                \
  X(IDS_OC_PERMS5_CHANGED, 5008, "%s%d%d")                                \
  X(IDS_OC_PERMS6_CHANGED, 5009, "%s%d%d")                                \
  X(IDS_OC_PERMS7_CHANGED, 5010, "%s%d%d")                                \
  X(IDS_OC_PERMS8_CHANGED, 5011, "%s%d%d")                                \
  X(IDS_OC_PERMS9_CHANGED, 5012, "%s%d%d")                                \
  X(IDS_OC_PERMS10_CHANGED, 5013, "%s%d%d")                               \
  X(IDS_OC_PERMS11_CHANGED, 5014, "%s%d%d")                               \
  X(IDS_OC_PERMS12_CHANGED, 5015, "%s%d%d")                               \
  X(IDS_OC_PERMS13_CHANGED, 5016, "%s%d%d")                               \
  X(IDS_OC_PERMS14_CHANGED, 5018, "%s%d%d")                               \
  X(IDS_OC_PERMS15_CHANGED, 5019, "%s%d%d")                               \
  X(IDS_OC_PERMS16_CHANGED, 5020, "%s%d%d")                               \
  X(IDS_OC_PERMS17_CHANGED, 5021, "%s%d%d")                               \
  X(IDS_OC_PERMS18_CHANGED, 5022, "%s%d%d")                               \
  X(IDS_OC_PERMS19_CHANGED, 5023, "%s%d%d")                               \
  X(IDS_OC_PERMS20_CHANGED, 5024, "%s%d%d")                               \
  X(IDS_OC_PERMS21_CHANGED, 5025, "%s%d%d")                               \
  X(IDS_OC_PERMS22_CHANGED, 5026, "%s%d%d")                               \
  X(IDS_OC_PERMS23_CHANGED, 5027, "%s%d%d")                               \
  X(IDS_OC_PERMS24_CHANGED, 5028, "%s%d%d")                               \
  X(IDS_OC_PERMS25_CHANGED, 5029, "%s%d%d")                               \
  X(IDS_OC_PERMS26_CHANGED, 5030, "%s%d%d")                               \
  X(IDS_OC_PERMS27_CHANGED, 5031, "%s%d%d")                               \
  X(IDS_OC_PERMS28_CHANGED, 5032, "%s%d%d")                               \
  X(IDS_OC_PERMS29_CHANGED, 5033, "%s%d%d")                               \
  X(IDS_OC_PERMS30_CHANGED, 5034, "%s%d%d")                               \
  X(IDS_OC_PERMS31_CHANGED, 5035, "%s%d%d")                               \
  X(IDS_OC_PERMS32_CHANGED, 5036, "%s%d%d")                               \
  X(IDS_OC_PERMS33_CHANGED, 5037, "%s%d%d")                               \
  X(IDS_OC_PERMS34_CHANGED, 5038, "%s%d%d")                               \
  X(IDS_OC_PERMS35_CHANGED, 5039, "%s%d%d")                               \
  X(IDS_OC_PERMS36_CHANGED, 5040, "%s%d%d")                               \
  X(IDS_OC_PERMS37_CHANGED, 5041, "%s%d%d")                               \
  X(IDS_OC_PERMS38_CHANGED, 5042, "%s%d%d")                               \
  X(IDS_OC_PERMS39_CHANGED, 5043, "%s%d%d")                               \
  X(IDS_OC_PERMS40_CHANGED, 5044, "%s%d%d")                               \
  X(IDS_OC_PERMS41_CHANGED, 5045, "%s%d%d")                               \
  X(IDS_OC_PERMS42_CHANGED, 5046, "%s%d%d")                               \
  X(IDS_OC_PERMS43_CHANGED, 5047, "%s%d%d")                               \
  X(IDS_OC_PERMS44_CHANGED, 5048, "%s%d%d")                               \
  X(IDS_OC_PERMS45_CHANGED, 5049, "%s%d%d")                               \
  X(IDS_OC_PERMS46_CHANGED, 5050, "%s%d%d")                               \
  X(IDS_OC_PERMS47_CHANGED, 5051, "%s%d%d")                               \
  X(IDS_OC_PERMS48_CHANGED, 5052, "%s%d%d")                               \
  X(IDS_OC_PERMS49_CHANGED, 5053, "%s%d%d")                               \
  X(IDS_OC_PERMS50_CHANGED, 5054, "%s%d%d")                               \
  /* The custom-project ini file: place, sections, keys; in every language \
     library the same, since installations share the file. */             \
  X(IDS_CPINI_NAMES_SECTION, 5055, "")                                    \
  X(IDS_CPINI_LEVEL_KEY_PREFIX, 5056, "")                                 \
  X(IDS_CPINI_HELP_SECTION, 5057, "")                                     \
  X(IDS_CPINI_HELP_URL_KEY, 5058, "")                                     \
  X(IDS_CPINI_COMPANION_HELP_URL_KEY, 5059, "")                           \
  X(IDS_CPINI_FOLDER, 5062, "")                                           \
  X(IDS_CPINI_FILE, 5063, "")                                             \
  /* Custom-project levels: display name of the set's name. */            \
  X(IDS_OC_PERMS_NAME_NAME, 5064, "")                                     \
  /* Audit trail: titles of the workstation objects. */                   \
  X(IDS_AUDIT_TITLE_WORKSTATION_LIST, 5067, "")                           \
  X(IDS_AUDIT_TITLE_WORKSTATIONS, 5068, "")                               \
  X(IDS_AUDIT_TITLE_WORKSTATION_RESTRICTIONS, 5069, "")                   \
  X(IDS_AUDIT_TITLE_SETTINGS, 5490, "")                                   \
  X(IDS_AUDIT_TITLE_PROJECT_GROUP_ADDED, 4250, "")                        \
  X(IDS_AUDIT_PROJECT_GROUP_ADDED, 4251, "%s%s")                          \
  X(IDS_AUDIT_TITLE_PROJECT_GROUP_REMOVED, 4252, "")                      \
  X(IDS_AUDIT_PROJECT_GROUP_REMOVED, 4253, "%s%s")                        \
  X(IDS_AUDIT_SOURCE_PROJECT_GROUPS, 4254, "")                            \
  X(IDS_AUDIT_UNDO_CHECK_OUT, 4420, "%s")                                 \
  X(IDS_AUDIT_CHECK_IN, 4421, "")                                         \
  X(IDS_AUDIT_CHECK_OUT, 4422, "")                                        \
  /* Groups: audit messages. */                                           \
  X(IDS_AUDIT_GROUP_ADDED, 4403, "%s")                                    \
  X(IDS_AUDIT_GROUP_RENAMED, 4404, "%s%s")                                \
  X(IDS_AUDIT_GROUP_DELETED, 4405, "%s")                                  \
  /* Display names of the security providers. */                          \
  X(IDS_PROVIDER_OWN_USERS, 65527, "")                                    \
  X(IDS_PROVIDER_WINDOWS, 65529, "")                                      \
  /* Orlith rights: audit messages (group name first). */                 \
  X(IDS_ORL_WINDOW_CREATE_CLEARED, 4003, "%s")                            \
  X(IDS_ORL_WINDOW_CREATE_SET, 4004, "%s")                                \
  X(IDS_ORL_WINDOW_MODIFY_CLEARED, 4005, "%s")                            \
  X(IDS_ORL_WINDOW_MODIFY_SET, 4006, "%s")                                \
  X(IDS_ORL_WINDOW_DELETE_CLEARED, 4007, "%s")                            \
  X(IDS_ORL_WINDOW_DELETE_SET, 4008, "%s")                                \
  X(IDS_ORL_EDIT_DATABASE_CLEARED, 4009, "%s")                            \
  X(IDS_ORL_EDIT_DATABASE_SET, 4010, "%s")                                \
  X(IDS_ORL_EDIT_APP_SCRIPTS_CLEARED, 4011, "%s")                         \
  X(IDS_ORL_EDIT_APP_SCRIPTS_SET, 4012, "%s")                             \
  X(IDS_RUNTIME_LEVEL_CHANGED, 4013, "%s%d%d")                            \
  X(IDS_ORL_RT_WINDOW_OPEN_CLEARED, 4014, "%s")                           \
  X(IDS_ORL_RT_WINDOW_OPEN_SET, 4015, "%s")                               \
  X(IDS_ORL_RT_WINDOW_CLOSE_CLEARED, 4016, "%s")                          \
  X(IDS_ORL_RT_WINDOW_CLOSE_SET, 4017, "%s")                              \
  X(IDS_ORL_RT_EXIT_TO_EDITOR_CLEARED, 4018, "%s")                        \
  X(IDS_ORL_RT_EXIT_TO_EDITOR_SET, 4019, "%s")                            \
  X(IDS_ORL_RT_EXIT_CLEARED, 4020, "%s")                                  \
  X(IDS_ORL_RT_EXIT_SET, 4021, "%s")                                      \
  X(IDS_ORL_RT_VIEW_DB_CLEARED, 4022, "%s")                               \
  X(IDS_ORL_RT_VIEW_DB_SET, 4023, "%s")                                   \
  X(IDS_ORL_RT_VIEW_ALARM_LOG_CLEARED, 4024, "%s")                        \
  X(IDS_ORL_RT_VIEW_ALARM_LOG_SET, 4025, "%s")                            \
  X(IDS_ORL_RT_VIEW_DRIVER_STATUS_CLEARED, 4026, "%s")                    \
  X(IDS_ORL_RT_VIEW_DRIVER_STATUS_SET, 4027, "%s")                        \
  X(IDS_ORL_RT_RIGHT_CLICKS_CLEARED, 4028, "%s")                          \
  X(IDS_ORL_RT_RIGHT_CLICKS_SET, 4029, "%s")                              \
  X(IDS_ORL_RT_RUNTIME_HELP_CLEARED, 4030, "%s")                          \
  X(IDS_ORL_RT_RUNTIME_HELP_SET, 4031, "%s")                              \
  X(IDS_ORL_RT_VIEW_LINKS_CLEARED, 4032, "%s")                            \
  X(IDS_ORL_RT_VIEW_LINKS_SET, 4033, "%s")                                \
  X(IDS_ORL_RT_LAUNCH_CLEARED, 4034, "%s")                                \
  X(IDS_ORL_RT_LAUNCH_SET, 4035, "%s")                                    \
  X(IDS_ORL_RT_ACCESS_RUNTIME_CLEARED, 4036, "%s")                        \
  X(IDS_ORL_RT_ACCESS_RUNTIME_SET, 4037, "%s")                            \
  X(IDS_ORL_RT_LAUNCH_WITH_EDIT_CLEARED, 4038, "%s")                      \
  X(IDS_ORL_RT_LAUNCH_WITH_EDIT_SET, 4039, "%s")                          \
  X(IDS_ORL_RT_CHANGE_DATA_CLEARED, 4040, "%s")                           \
  X(IDS_ORL_RT_CHANGE_DATA_SET, 4041, "%s")                               \
  /* Environment-manager rights: audit messages (group name first). */    \
  X(IDS_LMM_CHECK_IN_OUT_CLEARED, 4300, "%s")                             \
  X(IDS_LMM_CHECK_IN_OUT_SET, 4301, "%s")                                 \
  X(IDS_LMM_GET_CLEARED, 4302, "%s")                                      \
  X(IDS_LMM_GET_SET, 4303, "%s")                                          \
  X(IDS_LMM_OVERRIDE_CHECKOUT_CLEARED, 4304, "%s")                        \
  X(IDS_LMM_OVERRIDE_CHECKOUT_SET, 4305, "%s")                            \
  X(IDS_LMM_CHANGE_PASSWORD_CLEARED, 4306, "%s")                          \
  X(IDS_LMM_CHANGE_PASSWORD_SET, 4307, "%s")                              \
  X(IDS_LMM_CHANGE_ALL_PASSWORDS_CLEARED, 4308, "%s")                     \
  X(IDS_LMM_CHANGE_ALL_PASSWORDS_SET, 4309, "%s")                         \
  X(IDS_LMM_EDIT_AUDIT_TRAIL_CLEARED, 4310, "%s")                         \
  X(IDS_LMM_EDIT_AUDIT_TRAIL_SET, 4311, "%s")                             \
  X(IDS_LMM_EDIT_GATRIX_CLEARED, 4312, "%s")                              \
  X(IDS_LMM_EDIT_GATRIX_SET, 4313, "%s")                                  \
  X(IDS_LMM_EDIT_PROJECT_LIST_CLEARED, 4314, "%s")                        \
  X(IDS_LMM_EDIT_PROJECT_LIST_SET, 4315, "%s")                            \
  X(IDS_LMM_LABEL_CLEARED, 4316, "%s")                                    \
  X(IDS_LMM_LABEL_SET, 4317, "%s")                                        \
  X(IDS_LMM_EDIT_EVENT_LIST_CLEARED, 4318, "%s")                          \
  X(IDS_LMM_EDIT_EVENT_LIST_SET, 4319, "%s")                              \
  X(IDS_LMM_EDIT_LAYOUTS_CLEARED, 4320, "%s")                             \
  X(IDS_LMM_EDIT_LAYOUTS_SET, 4321, "%s")                                 \
  X(IDS_LMM_EDIT_CUSTOM_SETTINGS_CLEARED, 4322, "%s")                     \
  X(IDS_LMM_EDIT_CUSTOM_SETTINGS_SET, 4323, "%s")                         \
  X(IDS_LMM_EDIT_PROJECT_APPROVAL_LIST_CLEARED, 4324, "%s")               \
  X(IDS_LMM_EDIT_PROJECT_APPROVAL_LIST_SET, 4325, "%s")                   \
  X(IDS_LMM_EDIT_VOD_NETWORK_LIST_SET, 4326, "%s")                        \
  X(IDS_LMM_EDIT_VOD_NETWORK_LIST_CLEARED, 4327, "%s")                    \
  X(IDS_LMM_DESTROY_PROJECT_CLEARED, 4362, "%s")                          \
  X(IDS_LMM_DESTROY_PROJECT_SET, 4363, "%s")                              \
  X(IDS_LMM_SET_MASTER_CLEARED, 4364, "%s")                               \
  X(IDS_LMM_SET_MASTER_SET, 4365, "%s")                                   \
  X(IDS_LMM_UNLOCK_CLIENT_CLEARED, 4366, "%s")                            \
  X(IDS_LMM_UNLOCK_CLIENT_SET, 4367, "%s")                                \
  X(IDS_LMM_CREATE_NON_SERVER_PROJECTS_SET, 4368, "%s")                   \
  X(IDS_LMM_CREATE_NON_SERVER_PROJECTS_CLEARED, 4369, "%s")               \
  X(IDS_LMM_EDIT_REPORTS_SET, 4372, "%s")                                 \
  X(IDS_LMM_EDIT_REPORTS_CLEARED, 4373, "%s")                             \
  X(IDS_LMM_EDIT_SYSTEM_CONFIG_SET, 4374, "%s")                           \
  X(IDS_LMM_EDIT_SYSTEM_CONFIG_CLEARED, 4375, "%s")                       \
  /* Environment-manager rights: display names in the inspector, by dispid. */ \
  X(IDS_LMM_NAME_NAME, 5250, "")                                          \
  X(IDS_LMM_NAME_CHECK_IN_OUT, 5251, "")                                  \
  X(IDS_LMM_NAME_GET, 5252, "")                                           \
  X(IDS_LMM_NAME_OVERRIDE_CHECKOUT, 5253, "")                             \
  X(IDS_LMM_NAME_CHANGE_PASSWORD, 5254, "")                               \
  X(IDS_LMM_NAME_CHANGE_ALL_PASSWORDS, 5255, "")                          \
  X(IDS_LMM_NAME_EDIT_AUDIT_TRAIL, 5256, "")                              \
  X(IDS_LMM_NAME_EDIT_GATRIX, 5257, "")                                   \
  X(IDS_LMM_NAME_EDIT_PROJECT_LIST, 5258, "")                             \
  X(IDS_LMM_NAME_LABEL, 5259, "")                                         \
  X(IDS_LMM_NAME_EDIT_EVENT_LIST, 5260, "")                               \
  X(IDS_LMM_NAME_EDIT_LAYOUTS, 5261, "")                                  \
  X(IDS_LMM_NAME_EDIT_CUSTOM_SETTINGS, 5262, "")                          \
  X(IDS_LMM_NAME_EDIT_PROJECT_APPROVAL_LIST, 5263, "")                    \
  X(IDS_LMM_NAME_DESTROY_PROJECT, 5264, "")                               \
  X(IDS_LMM_NAME_SET_MASTER, 5265, "")                                    \
  X(IDS_LMM_NAME_UNLOCK_CLIENT, 5266, "")                                 \
  X(IDS_LMM_NAME_CREATE_NON_SERVER_PROJECTS, 5267, "")                    \
  X(IDS_LMM_NAME_EDIT_VOD_NETWORK_LIST, 5268, "")                         \
  X(IDS_LMM_NAME_EDIT_REPORTS, 5269, "")                                  \
  X(IDS_LMM_NAME_EDIT_SYSTEM_CONFIG, 5270, "")                            \
  /* Operator-view rights: display names by dispid, audit messages (group, name). */ \
  X(IDS_LMV_NAME_NAME, 5300, "")                                          \
  X(IDS_LMV_NAME_EDIT_PANELS, 5301, "")                                   \
  X(IDS_LMV_NAME_EDIT_SCRIPTS, 5302, "")                                  \
  X(IDS_LMV_NAME_EDIT_LOGGING, 5303, "")                                  \
  X(IDS_LMV_NAME_EDIT_ALARMING, 5304, "")                                 \
  X(IDS_LMV_NAME_EDIT_PLC_DRIVERS, 5305, "")                              \
  X(IDS_LMV_NAME_RUNTIME_LEVEL, 5306, "")                                 \
  X(IDS_LMV_NAME_RT_WINDOW_OPEN, 5307, "")                                \
  X(IDS_LMV_NAME_RT_WINDOW_CLOSE, 5308, "")                               \
  X(IDS_LMV_NAME_RT_EXIT_TO_EDITOR, 5309, "")                             \
  X(IDS_LMV_NAME_RT_EXIT, 5310, "")                                       \
  X(IDS_LMV_NAME_RT_VIEW_DB, 5311, "")                                    \
  X(IDS_LMV_NAME_RT_VIEW_ALARM_LOG, 5312, "")                             \
  X(IDS_LMV_NAME_RT_VIEW_DRIVER_STATUS, 5313, "")                         \
  X(IDS_LMV_NAME_RT_RIGHT_CLICKS, 5314, "")                               \
  X(IDS_LMV_NAME_RT_RUNTIME_HELP, 5315, "")                               \
  X(IDS_LMV_NAME_RT_VIEW_LINKS, 5316, "")                                 \
  X(IDS_LMV_NAME_RT_LAUNCH, 5317, "")                                     \
  X(IDS_LMV_NAME_RT_ACCESS_RUNTIME, 5318, "")                             \
  X(IDS_LMV_NAME_RT_LAUNCH_WITH_EDIT, 5319, "")                           \
  X(IDS_LMV_NAME_RT_CHANGE_DATA, 5320, "")                                \
  X(IDS_LMV_RIGHT_CLEARED, 5400, "%s%s")                                  \
  X(IDS_LMV_RIGHT_SET, 5401, "%s%s")                                      \
  /* Controller rights: audit messages (group name first), display names by dispid. */ \
  X(IDS_LMC_LOGIC_CHANGES_CLEARED, 4152, "%s")                            \
  X(IDS_LMC_LOGIC_CHANGES_SET, 4153, "%s")                                \
  X(IDS_LMC_READ_FROM_CONTROLLER_CLEARED, 4154, "%s")                     \
  X(IDS_LMC_READ_FROM_CONTROLLER_SET, 4155, "%s")                         \
  X(IDS_LMC_START_STOP_CONTROLLER_CLEARED, 4156, "%s")                    \
  X(IDS_LMC_START_STOP_CONTROLLER_SET, 4157, "%s")                        \
  X(IDS_LMC_NAME_NAME, 5200, "")                                          \
  X(IDS_LMC_NAME_ONLINE_CHANGES, 5201, "")                                \
  X(IDS_LMC_NAME_LOGIC_CHANGES, 5202, "")                                 \
  X(IDS_LMC_NAME_READ_FROM_CONTROLLER, 5203, "")                          \
  X(IDS_LMC_NAME_START_STOP_CONTROLLER, 5204, "")                         \
  /* Controller online-changes levels; the change message takes inserts (group, old, new). */ \
  X(IDS_UNKNOWN_VALUE, 5419, "")                                          \
  X(IDS_LMC_ONLINE_LEVEL_0, 5430, "")                                     \
  X(IDS_LMC_ONLINE_LEVEL_1, 5431, "")                                     \
  X(IDS_LMC_ONLINE_LEVEL_2, 5432, "")                                     \
  X(IDS_LMC_ONLINE_LEVEL_99, 5433, "")                                    \
  X(IDS_LMC_ONLINE_CHANGES_CHANGED, 5435, "%1%2%3")                       \
  /* Project rights: audit messages (group name first), display names by dispid. */ \
  X(IDS_WRITE_TO_CONTROLLER_CLEARED, 4116, "%s")                          \
  X(IDS_WRITE_TO_CONTROLLER_SET, 4117, "%s")                              \
  X(IDS_PRJ_UPLOAD_CLEARED, 4120, "%s")                                   \
  X(IDS_PRJ_UPLOAD_SET, 4121, "%s")                                       \
  X(IDS_PRJ_EDIT_VARIABLES_CLEARED, 4350, "%s")                           \
  X(IDS_PRJ_EDIT_VARIABLES_SET, 4351, "%s")                               \
  X(IDS_PRJ_EDIT_IO_CLEARED, 4352, "%s")                                  \
  X(IDS_PRJ_EDIT_IO_SET, 4353, "%s")                                      \
  X(IDS_PRJ_EDIT_DOCUMENTATION_CLEARED, 4354, "%s")                       \
  X(IDS_PRJ_EDIT_DOCUMENTATION_SET, 4355, "%s")                           \
  X(IDS_PRJ_ONLINE_DATA_CHANGES_CLEARED, 4356, "%s")                      \
  X(IDS_PRJ_ONLINE_DATA_CHANGES_SET, 4357, "%s")                          \
  X(IDS_PRJ_ONLINE_FORCES_CLEARED, 4358, "%s")                            \
  X(IDS_PRJ_ONLINE_FORCES_SET, 4359, "%s")                                \
  X(IDS_PRJ_EDIT_TARGETS_CLEARED, 4360, "%s")                             \
  X(IDS_PRJ_EDIT_TARGETS_SET, 4361, "%s")                                 \
  X(IDS_PRJ_NAME_NAME, 5210, "")                                          \
  X(IDS_PRJ_NAME_EDIT_VARIABLES, 5211, "")                                \
  X(IDS_PRJ_NAME_EDIT_IO, 5212, "")                                       \
  X(IDS_PRJ_NAME_EDIT_DOCUMENTATION, 5214, "")                            \
  X(IDS_PRJ_NAME_ONLINE_DATA_CHANGES, 5215, "")                           \
  X(IDS_PRJ_NAME_ONLINE_FORCES, 5216, "")                                 \
  X(IDS_PRJ_NAME_DOWNLOAD, 5217, "")                                      \
  X(IDS_PRJ_NAME_UPLOAD, 5218, "")                                        \
  X(IDS_PRJ_NAME_EDIT_PROJECT, 5219, "")                                  \
  /* Project editing levels and the change message (group, old, new). */  \
  X(IDS_PRJ_EDIT_LEVEL_0, 5450, "")                                       \
  X(IDS_PRJ_EDIT_LEVEL_1, 5451, "")                                       \
  X(IDS_PRJ_EDIT_LEVEL_99, 5452, "")                                      \
  X(IDS_PRJ_EDIT_PROJECT_CHANGED, 5499, "%s%s%s")                         \
  /* Rights that two product areas share: audit messages (group name first). */ \
  X(IDS_PERMS_RIGHT_CLEARED, 4001, "%s")                                  \
  X(IDS_PERMS_RIGHT_SET, 4002, "%s")                                      \
  /* Quend rights: audit messages (group name first). */                  \
  X(IDS_QUEND_ONLINE_CHANGES_CLEARED, 4100, "%s")                         \
  X(IDS_QUEND_ONLINE_CHANGES_SET, 4101, "%s")                             \
  X(IDS_QUEND_ONLINE_DATA_CHANGES_CLEARED, 4102, "%s")                    \
  X(IDS_QUEND_ONLINE_DATA_CHANGES_SET, 4103, "%s")                        \
  X(IDS_QUEND_ONLINE_FORCES_CLEARED, 4104, "%s")                          \
  X(IDS_QUEND_ONLINE_FORCES_SET, 4105, "%s")                              \
  X(IDS_QUEND_LOGIC_CHANGES_CLEARED, 4106, "%s")                          \
  X(IDS_QUEND_LOGIC_CHANGES_SET, 4107, "%s")                              \
  X(IDS_QUEND_DOC_CHANGES_CLEARED, 4108, "%s")                            \
  X(IDS_QUEND_DOC_CHANGES_SET, 4109, "%s")                                \
  X(IDS_QUEND_IO_CHANGES_CLEARED, 4110, "%s")                             \
  X(IDS_QUEND_IO_CHANGES_SET, 4111, "%s")                                 \
  X(IDS_QUEND_VARIABLE_CHANGES_CLEARED, 4112, "%s")                       \
  X(IDS_QUEND_VARIABLE_CHANGES_SET, 4113, "%s")                           \
  X(IDS_QUEND_READ_FROM_CONTROLLER_CLEARED, 4114, "%s")                   \
  X(IDS_QUEND_READ_FROM_CONTROLLER_SET, 4115, "%s")                       \
  X(IDS_QUEND_START_STOP_CONTROLLER_CLEARED, 4118, "%s")                  \
  X(IDS_QUEND_START_STOP_CONTROLLER_SET, 4119, "%s")                      \
  /* Kelvane rights: audit messages (group name first) and display names. */ \
  X(IDS_KELVANE_CHECK_IN_OUT_CLEARED, 4208, "%s")                         \
  X(IDS_KELVANE_CHECK_IN_OUT_SET, 4209, "%s")                             \
  X(IDS_KELVANE_OVERRIDE_CHECKOUT_CLEARED, 4210, "%s")                    \
  X(IDS_KELVANE_OVERRIDE_CHECKOUT_SET, 4211, "%s")                        \
  X(IDS_KELVANE_EDIT_GROUP_LIST_CLEARED, 4212, "%s")                      \
  X(IDS_KELVANE_EDIT_GROUP_LIST_SET, 4213, "%s")                          \
  X(IDS_KELVANE_NAME_NAME, 4214, "")                                      \
  X(IDS_KELVANE_NAME_CHECK_IN_OUT, 4215, "")                              \
  X(IDS_KELVANE_NAME_OVERRIDE_CHECKOUT, 4216, "")                         \
  X(IDS_KELVANE_NAME_EDIT_GROUP_LIST, 4217, "")                           \
  X(IDS_KELVANE_NAME_DELETE_DRAWER, 4218, "")                             \
  X(IDS_KELVANE_DELETE_DRAWER_CLEARED, 4219, "%s")                        \
  X(IDS_KELVANE_DELETE_DRAWER_SET, 4220, "%s")                            \
  /* Durodode rights: display names in the inspector. */                  \
  X(IDS_DURODODE_NAME_FORCES, 5321, "")                                   \
  X(IDS_DURODODE_NAME_FILE_ACCESS, 5322, "")                              \
  X(IDS_DURODODE_NAME_NAME, 5323, "")                                     \
  X(IDS_DURODODE_NAME_DATA_EDIT, 5324, "")                                \
  X(IDS_DURODODE_NAME_LOGIC_EDIT, 5325, "")                               \
  X(IDS_DURODODE_NAME_PASSWORD, 5326, "")                                 \
  X(IDS_DURODODE_NAME_GO_ONLINE, 5421, "")                                \
  X(IDS_DURODODE_NAME_UPLOAD, 5424, "")                                   \
  X(IDS_DURODODE_NAME_DOWNLOAD, 5425, "")                                 \
  /* Users: default name, menus built in code, property display names. */ \
  X(IDS_NEW_USER_NAME, 2001, "%d")                                        \
  X(IDS_JOIN_GROUP_MENU, 2102, "")                                        \
  X(IDS_NO_GROUP_ITEM, 2103, "")                                          \
  X(IDS_USER_MENU_DELETE, 2200, "")                                       \
  X(IDS_USER_MENU_RENAME, 2201, "")                                       \
  X(IDS_USER_MENU_PROPERTIES, 2202, "")                                   \
  X(IDS_USER_PROP_FULL_NAME, 65509, "")                                   \
  X(IDS_USER_PROP_EMAIL, 65510, "")                                       \
  X(IDS_USER_PROP_NEVER_EXPIRES, 65511, "")                               \
  X(IDS_USER_PROP_EXPIRE_EVERY, 65512, "")                                \
  X(IDS_USER_PROP_EXPIRY_DATE, 65513, "")                                 \
  X(IDS_USER_PROP_MAX_DISCONNECTED, 65514, "")                            \
  X(IDS_USER_PROP_LAST_CHANGED, 65515, "")                                \
  X(IDS_USER_PROP_SECURE_LOGIN, 65516, "")                                \
  X(IDS_USER_PROP_NAME, 65517, "")                                        \
  X(IDS_USER_PROP_TITLE, 65518, "")                                       \
  X(IDS_USER_PROP_TELEPHONE, 65519, "")                                   \
  X(IDS_USER_PROP_PAGER, 65520, "")                                       \
  X(IDS_USER_PROP_FAX, 65521, "")                                         \
  X(IDS_USER_PROP_SHIFT, 65522, "")                                       \
  X(IDS_USER_PROP_PASSWORD, 65523, "")                                    \
  X(IDS_USER_PROP_SECURE_AUTHORITY, 65528, "")                            \
  /* Users: messages and their captions. */                               \
  X(IDS_USER_NAME_CHARACTERS, 3010, "")                                   \
  X(IDS_USER_NAME_TAKEN, 3011, "%s")                                      \
  X(IDS_BUILT_IN_USER_RENAME_REFUSED, 3014, "%s")                         \
  X(IDS_USER_NAME_LENGTH, 3016, "")                                       \
  X(IDS_NEW_PASSWORD_CHARACTERS, 3018, "")                                \
  X(IDS_ADMIN_EXPIRY_DATE_FIXED, 3020, "")                                \
  X(IDS_LOGGED_IN_USER_RENAME_REFUSED, 3022, "")                          \
  X(IDS_RESERVED_USER_DELETE_REFUSED, 3023, "")                           \
  X(IDS_PASSWORD_CONFIRMATION_DIFFERS, 3025, "")                          \
  X(IDS_EXPIRE_EVERY_OUT_OF_RANGE, 3026, "")                              \
  X(IDS_LOGGED_IN_USER_DELETE_REFUSED, 3028, "")                          \
  X(IDS_TOO_MANY_USERS, 3033, "")                                         \
  X(IDS_PASSWORD_NOT_STORABLE, 3090, "")                                  \
  X(IDS_USER_CAPTION, 3101, "")                                           \
  X(IDS_NEW_PASSWORD_CAPTION, 3103, "")                                   \
  X(IDS_USERS_CAPTION, 3106, "")                                          \
  X(IDS_DELETE_USER_CONFIRM, 5101, "")                                    \
  X(IDS_DELETE_USER_CAPTION, 5108, "")                                    \
  X(IDS_WINDOWS_ACCOUNT_MAPPED, 5405, "%s")                               \
  X(IDS_WINDOWS_NAME_CUT, 5406, "%s%s")                                   \
  X(IDS_WINDOWS_ACCOUNT_TAKEN, 5407, "%s")                                \
  X(IDS_WINDOWS_ACCOUNT_CAPTION, 5408, "")                                \
  X(IDS_IMPORT_ADDED_COUNT, 5409, "%d")                                   \
  X(IDS_IMPORT_RENAMED_COUNT, 5410, "%d")                                 \
  X(IDS_IMPORT_SKIPPED_COUNT, 5411, "%d")                                 \
  X(IDS_WINDOWS_NAME_CHARACTER_REMOVED, 5414, "%s%s")                     \
  /* Users below a group: the add-user menu and its placeholder command. */ \
  X(IDS_ADD_USER_MENU, 2100, "")                                          \
  X(IDS_NO_USER_ITEM, 2101, "")                                           \
  X(IDS_CMD_NO_USER, 51300, "")                                           \
  /* Users: audit messages (user name, then the group or the new name). */ \
  X(IDS_AUDIT_USER_ADDED, 4400, "%s")                                     \
  X(IDS_AUDIT_USER_RENAMED, 4401, "%s%s")                                 \
  X(IDS_AUDIT_USER_DELETED, 4402, "%s")                                   \
  X(IDS_AUDIT_USER_JOINED_GROUP, 4406, "%s%s")                            \
  X(IDS_AUDIT_USER_LEFT_GROUP, 4407, "%s%s")                              \
  X(IDS_AUDIT_PASSWORD_CHANGED, 4408, "%s")                               \
  /* Password changes: boxes (user and server, a code, an error value or text, hours). */ \
  X(IDS_PASSWORD_CHANGE_OLD_WRONG, 5632, "")                              \
  X(IDS_PASSWORD_CHANGE_CHECKED_OUT, 5633, "")                            \
  X(IDS_PASSWORD_CHANGE_UNKNOWN_USER, 5634, "%s%s")                       \
  X(IDS_PASSWORD_CHANGE_NO_RIGHT, 5635, "")                               \
  X(IDS_PASSWORD_CHANGE_MISMATCH, 5636, "")                               \
  X(IDS_PASSWORD_CHANGE_FAILED, 5637, "%X")                               \
  X(IDS_PASSWORD_CHANGE_WINDOWS_ERROR, 5638, "%d")                        \
  X(IDS_PASSWORD_CHANGE_DONE, 5639, "")                                   \
  X(IDS_PASSWORD_CHANGE_WINDOWS_TEXT, 5640, "%s")                         \
  X(IDS_PASSWORD_CHANGE_TOO_SOON, 5641, "%d")                             \
  X(IDS_PASSWORD_CHANGE_NO_ACCOUNT, 5642, "")                             \
  /* Passwords: wrong ones (the user as given, or authority and user). */ \
  X(IDS_AUDIT_LOCKED_OUT, 5485, "%1")                                     \
  X(IDS_AUDIT_WINDOWS_PASSWORD_WRONG, 5626, "%1")                         \
  /* Users: the last connection in the registry (computer, server, user). */ \
  X(IDS_LAST_CONNECTION_KEY, 5065, "%s%s%s")                              \
  X(IDS_LAST_CONNECTION_VALUE, 5066, "")                                  \
  /* Windows accounts: titles (the login or user name), the password confirmation. */ \
  X(IDS_WINDOWS_ACCOUNT_TITLE, 65530, "%s")                               \
  X(IDS_WINDOWS_PASSWORD_CONFIRM_CAPTION, 65531, "")                      \
  X(IDS_WINDOWS_PASSWORD_NOT_CONFIRMED, 65532, "")                        \
  X(IDS_WINDOWS_PASSWORD_GIVEN_UP, 65533, "")                             \
  X(IDS_WINDOWS_PASSWORD_GIVEN_UP_CAPTION, 65534, "")                     \
  /* Electronic signatures: boxes, output lines and prompts. */          \
  X(IDS_ESIG_UNKNOWN_USER, 5470, "")                                      \
  X(IDS_ESIG_NOT_GIVEN, 5471, "")                                         \
  X(IDS_ESIG_WRONG_PASSWORD, 5472, "%1")                                  \
  X(IDS_ESIG_VERIFY_CAPTION, 5473, "")                                    \
  X(IDS_ESIG_GROUP_MISSING, 5474, "%1")                                   \
  X(IDS_ESIG_LOCKED_OUT, 5475, "%1")                                      \
  X(IDS_ESIG_NO_LOGIN_NAME, 5476, "")                                     \
  X(IDS_ESIG_NOT_MAPPED, 5477, "")                                        \
  X(IDS_ESIG_EXCLUDED_SIGNER, 5480, "")                                   \
  X(IDS_ESIG_NO_VERIFIER_COMMENT, 5483, "")                               \
  X(IDS_ESIG_CANCELLED, 5484, "")                                         \
  X(IDS_ESIG_NO_AUDIT_OBJECT, 5486, "")                                   \
  X(IDS_ESIG_ERROR_CAPTION, 5487, "")                                     \
  X(IDS_ESIG_ERROR_TEXT, 5488, "%1")                                      \
  X(IDS_ESIG_NO_SIGNER, 5489, "%1")                                       \
  X(IDS_ESIG_COMMENT_REQUIRED, 5496, "")                                  \
  X(IDS_ESIG_VERIFY_COMMENT_CAPTION, 5497, "")                            \
  X(IDS_ESIG_APPROVAL_CAPTION, 5498, "")                                  \
  X(IDS_ESIG_SAME_SIGNER, 5506, "")                                       \
  X(IDS_ESIG_VERIFIER_COMMENT_CAPTION, 2278, "")                          \
  X(IDS_AUTH_USER_CAPTION, 5600, "")                                      \
  X(IDS_AUTH_USER_PROMPT, 5601, "")                                       \
  X(IDS_AUTH_ANY_USER_PROMPT, 5602, "")                                   \
  X(IDS_AUTH_GROUP_CAPTION, 5603, "")                                     \
  X(IDS_AUTH_GROUP_PROMPT, 5604, "%s")                                    \
  X(IDS_AUTH_FAILED_CAPTION, 5605, "")                                    \
  /* Settings: audit messages (old value, then new). */                   \
  X(IDS_AUDIT_MIN_PASSWORD_LENGTH, 5522, "%1!d!%2!d!")                    \
  X(IDS_AUDIT_LOCK_OUT_TIMEOUT, 5538, "%1!d!%2!d!")                       \
  X(IDS_AUDIT_APPROVAL_LEVEL, 5491, "%1!s!%2!s!")                         \
  X(IDS_AUDIT_DEFAULT_ESIG_TYPE, 5542, "%1!s!%2!s!")                      \
  X(IDS_AUDIT_ESIG_STATUS, 5618, "%1!s!%2!s!")                            \
  X(IDS_AUDIT_APPROVAL_GROUP, 5619, "%1!d!%2!s!%3!s!%4!s!")               \
  X(IDS_AUDIT_WARNING_PERIOD, 5551, "%d%d")                               \
  X(IDS_AUDIT_PLANT_AREAS, 5512, "")                                      \
  X(IDS_AUDIT_CHECKIN_COMMENT_ON, 5525, "")                               \
  X(IDS_AUDIT_CHECKIN_COMMENT_OFF, 5526, "")                              \
  X(IDS_AUDIT_CHECKOUT_COMMENT_ON, 5527, "")                              \
  X(IDS_AUDIT_CHECKOUT_COMMENT_OFF, 5528, "")                             \
  X(IDS_AUDIT_CLEAR_PREVIOUS_ON, 5529, "")                                \
  X(IDS_AUDIT_CLEAR_PREVIOUS_OFF, 5530, "")                               \
  X(IDS_AUDIT_AUTO_LOGIN_ON, 5531, "")                                    \
  X(IDS_AUDIT_AUTO_LOGIN_OFF, 5532, "")                                   \
  X(IDS_AUDIT_APPROVAL_PROMPT, 5533, "")                                  \
  X(IDS_AUDIT_AUDIT_LIST1, 5534, "")                                      \
  X(IDS_AUDIT_AUDIT_LIST2, 5535, "")                                      \
  X(IDS_AUDIT_SECURITY_PROVIDER, 5536, "")                                \
  X(IDS_AUDIT_AUTO_LOGIN_RESET, 5537, "")                                 \
  X(IDS_AUDIT_LOCK_OUT_TEXT, 5539, "")                                    \
  X(IDS_AUDIT_LOCK_OUT_SPEED, 5540, "")                                   \
  X(IDS_AUDIT_VERIFY_PROMPT, 5550, "")                                    \
  /* Settings: the range warning of the password values and its caption. */\
  X(IDS_SETTINGS_VALUE_OUT_OF_RANGE, 5523, "")                            \
  X(IDS_SETTINGS_CAPTION, 5524, "")                                       \
  /* Settings: display texts of values. */                                \
  X(IDS_PLANT_AREAS_NONE, 5510, "")                                       \
  X(IDS_PLANT_AREAS_DEFINED, 5511, "")                                    \
  X(IDS_AUTO_LOCK_OUT_OFF, 5516, "")                                      \
  X(IDS_AUTO_LOCK_OUT_ON, 5517, "")                                       \
  X(IDS_AUDIT_LIST_NONE, 5494, "")                                        \
  X(IDS_AUDIT_LIST_DEFINED, 5495, "")                                     \
  X(IDS_APPROVAL_LEVEL_1, 5463, "")                                       \
  X(IDS_APPROVAL_LEVEL_2, 5464, "")                                       \
  X(IDS_ESIG_TYPE_0, 5543, "")                                            \
  X(IDS_ESIG_TYPE_1, 5544, "")                                            \
  X(IDS_ESIG_TYPE_2, 5545, "")                                            \
  X(IDS_ESIG_TYPE_3, 5546, "")                                            \
  X(IDS_ESIG_STATUS_DIALOG, 5615, "")                                     \
  X(IDS_ESIG_STATUS_OFF, 5616, "")                                        \
  X(IDS_ESIG_STATUS_EXTERNAL, 5617, "")                                   \
  X(IDS_APPROVAL_ACTION_CHECK_IN, 5620, "")                               \
  X(IDS_APPROVAL_ACTION_DESTROY, 5621, "")                                \
  X(IDS_NOT_ASSIGNED, 5465, "")                                           \
  X(IDS_APPROVAL_GROUP_DEFAULT, 5622, "%s")                               \
  /* Settings: the default prompts of the signer and verification dialogs. */\
  X(IDS_DEFAULT_VERIFY_PROMPT, 5611, "")                                  \
  X(IDS_DEFAULT_APPROVAL_PROMPT, 5612, "")                                \
  /* Settings: display names of the e-signature and approval-group properties. */\
  X(IDS_ESIG_PROP_OBJECT, 5458, "")                                       \
  X(IDS_ESIG_PROP_APPROVAL_LEVEL, 5460, "")                               \
  X(IDS_ESIG_PROP_APPROVAL_PROMPT, 5461, "")                              \
  X(IDS_ESIG_PROP_AUDIT_LIST1, 5462, "")                                  \
  X(IDS_ESIG_PROP_AUDIT_LIST2, 5481, "")                                  \
  X(IDS_ESIG_PROP_DEFAULT_TYPE, 5541, "")                                 \
  X(IDS_ESIG_PROP_VERIFY_PROMPT, 5610, "")                                \
  X(IDS_APPROVAL_PROP_CHECKIN1, 5453, "")                                 \
  X(IDS_APPROVAL_PROP_CHECKIN2, 5454, "")                                 \
  X(IDS_APPROVAL_PROP_DESTROY1, 5455, "")                                 \
  X(IDS_APPROVAL_PROP_DESTROY2, 5456, "")                                 \
  X(IDS_APPROVAL_PROP_OVERRIDE, 5623, "")                                 \
  X(IDS_APPROVAL_PROP_SETTINGS, 5624, "")                                 \
  /* Command texts: the string of a command has the command's id. */    \
  X(IDS_CMD_CHANGE_PASSWORD, 49200, "")                                   \
  X(IDS_CMD_DELETE, 49223, "")                                            \
  X(IDS_CMD_RENAME, 49226, "")                                            \
  X(IDS_CMD_PROPERTIES, 49229, "")                                        \
  X(IDS_CMD_CHECK_IN, 51200, "")                                          \
  X(IDS_CMD_CHECK_OUT, 51201, "")                                         \
  X(IDS_CMD_UNDO_CHECK_OUT, 51202, "")                                    \
  X(IDS_CMD_NEW_GROUP, 51210, "")                                         \
  X(IDS_CMD_NEW_USER, 51220, "")                                          \
  X(IDS_CMD_IMPORT_USERS, 51221, "")                                      \
  /* Workstations: names, rules, audit entries, commands and properties. */ \
  X(IDS_WSGROUP_DEFAULT_NAME, 2002, "%d")                                 \
  X(IDS_WORKSTATION_DEFAULT_NAME, 2003, "%d")                             \
  X(IDS_WSGROUP_NAME_TAKEN, 3004, "%s")                                   \
  X(IDS_WSGROUP_NAME_CHARACTERS, 3005, "")                                \
  X(IDS_WORKSTATION_NAME_LENGTH, 3006, "")                                \
  X(IDS_WORKSTATION_NAME_TAKEN, 3008, "%s")                               \
  X(IDS_WORKSTATION_ADDRESS_TAKEN, 3009, "%s")                            \
  X(IDS_WSGROUP_NAME_LENGTH, 3030, "")                                    \
  X(IDS_WORKSTATION_ADDRESS_FORM, 3031, "")                               \
  X(IDS_WORKSTATION_NAME_CHARACTERS, 3032, "")                            \
  X(IDS_WSGROUP_NAME_CAPTION, 3104, "")                                   \
  X(IDS_WORKSTATION_NAME_CAPTION, 3105, "")                               \
  X(IDS_WORKSTATION_ADDRESS_CAPTION, 3107, "")                            \
  X(IDS_AUDIT_SR_ONLINE_CLEARED, 4370, "")                                \
  X(IDS_AUDIT_SR_ONLINE_SET, 4371, "")                                    \
  X(IDS_AUDIT_WSGROUP_ADDED, 4423, "%s")                                  \
  X(IDS_AUDIT_WSGROUP_DELETED, 4424, "%s")                                \
  X(IDS_AUDIT_WSGROUP_RENAMED, 4425, "%s%s")                              \
  X(IDS_AUDIT_WORKSTATION_ADDED, 4426, "%s%s")                            \
  X(IDS_AUDIT_WORKSTATION_RENAMED, 4427, "%s%s%s")                        \
  X(IDS_AUDIT_WORKSTATION_DELETED, 4428, "%s%s")                          \
  X(IDS_AUDIT_WORKSTATION_RENAMED_UNGROUPED, 4429, "%s%s")                \
  X(IDS_CONFIRM_DELETE_WORKSTATION, 5103, "")                             \
  X(IDS_CONFIRM_DELETE_WSGROUP, 5104, "")                                 \
  X(IDS_CONFIRM_DELETE_WORKSTATION_CAPTION, 5105, "")                     \
  X(IDS_CONFIRM_DELETE_WSGROUP_CAPTION, 5106, "")                         \
  X(IDS_SR_ONLINE_ALLOWED, 5547, "")                                      \
  X(IDS_SR_ONLINE_FORBIDDEN, 5548, "")                                    \
  X(IDS_SR_ONLINE_NAME, 5549, "")                                         \
  X(IDS_CMD_NEW_WORKSTATION_GROUP, 51211, "")                             \
  X(IDS_CMD_NEW_WORKSTATION, 51212, "")                                   \
  X(IDS_PROP_DESCRIPTION, 51306, "")                                      \
  X(IDS_PROP_WORKSTATION_NAME, 51307, "")                                 \
  X(IDS_BROWSE_COMPUTER_TITLE, 51308, "")                                 \
  X(IDS_PROP_WSGROUP_NAME, 51309, "")                                     \
  /* The Windows account picker: the local tab's label and the listing's status. */\
  X(IDS_PICKER_LOCAL_COMPUTER, 5629, "")                                  \
  X(IDS_PICKER_LISTING, 5630, "")                                         \
  X(IDS_PICKER_LISTING_FAILED, 5631, "")                                  \
  /* Windows account dialog: the labels naming the user. */               \
  X(IDS_WINDOWS_ACCOUNT_SOURCE_LABEL, 51302, "%s")                        \
  X(IDS_WINDOWS_ACCOUNT_NAME_LABEL, 51303, "%s")                        \
  /* Groups of a project and of a library part. */                        \
  X(IDS_PROJECT_ADD_GROUP_MENU, 2203, "")                                 \
  X(IDS_PROJECT_REMOVE_GROUP, 2204, "")                                   \
  X(IDS_PART_ADD_GROUP_MENU, 5415, "")                                    \
  X(IDS_PART_REMOVE_GROUP_MENU, 5416, "")                                 \
  X(IDS_PART_NO_GROUPS, 5417, "")                                         \
  X(IDS_PART_GROUP_DATA_DESCRIPTION, 5418, "")                            \
  X(IDS_PART_REMOVE_GROUP, 51301, "")                                     \
  /* Element names of the exchanged project groups: the same in every language. */ \
  X(IDS_XML_PROJECT_GROUPS, 2275, "")                                     \
  X(IDS_XML_GROUP, 2276, "")                                              \
  /* The settings in the property inspector */                            \
  X(IDS_SETTINGS_PROP_SECURITY_PROVIDER, 65524, "")                       \
  X(IDS_SETTINGS_PROP_AUTO_LOGIN, 65525, "")                              \
  X(IDS_SETTINGS_PROP_CLEAR_PREVIOUS_USER, 65526, "")                     \
  X(IDS_SETTINGS_PROP_CHECKIN_COMMENT, 5500, "")                          \
  X(IDS_SETTINGS_PROP_CHECKOUT_COMMENT, 5501, "")                         \
  X(IDS_SETTINGS_PROP_PLANT_AREAS, 5507, "")                              \
  X(IDS_SETTINGS_PROP_AUTO_LOCK_OUT, 5515, "")                            \
  X(IDS_SETTINGS_PROP_MIN_PASSWORD_LENGTH, 5520, "")                      \
  X(IDS_SETTINGS_PROP_ESIG_STATUS, 5459, "")                              \
  X(IDS_SETTINGS_PROP_WARNING_PERIOD, 5552, "")                           \
  X(IDS_CONFIRM_OWN_USER_LIST, 65535, "")                                 \
  X(IDS_SECURITY_PROVIDER_CAPTION, 5402, "")                              \
  X(IDS_ADMIN_ACCOUNT_OF_ANOTHER_USER, 5690, "")                          \
  /* The settings dialogs: prompt titles and the refusals of their input. */ \
  X(IDS_AUDIT_LIST_CAPTION, 5492, "")                                     \
  X(IDS_AUDIT_LIST_LINE_CUT, 5493, "")                                    \
  X(IDS_PLANT_AREAS_CAPTION, 5508, "")                                    \
  X(IDS_PLANT_AREA_CUT, 5509, "")                                         \
  X(IDS_PLANT_AREAS_TOO_MANY, 5514, "%1")                                 \
  X(IDS_LOCK_OUT_TIMEOUT_RANGE, 5518, "")                                 \
  X(IDS_LOCK_OUT_CAPTION, 5519, "")                                       \
  X(IDS_APPROVAL_PROMPT_TITLE, 5613, "")                                  \
  X(IDS_VERIFY_PROMPT_TITLE, 5614, "")

// X(name, id): commands of the node menus. The host owns reload, properties and help; the
// range from ID_CMD_DYNAMIC_FIRST is given to menus built at run time.
#define GATRIX_COMMAND_IDS(X)         \
  X(ID_CMD_CHANGE_PASSWORD, 49200)    \
  X(ID_CMD_RELOAD, 49218)             \
  X(ID_CMD_DELETE, 49223)             \
  X(ID_CMD_RENAME, 49226)             \
  X(ID_CMD_PROPERTIES, 49229)         \
  X(ID_CMD_HELP, 49245)               \
  X(ID_CMD_CHECK_IN, 51200)           \
  X(ID_CMD_CHECK_OUT, 51201)          \
  X(ID_CMD_UNDO_CHECK_OUT, 51202)     \
  X(ID_CMD_NEW_GROUP, 51210)          \
  X(ID_CMD_NEW_USER, 51220)           \
  X(ID_CMD_IMPORT_USERS, 51221)                                           \
  X(ID_CMD_MEMBER_NONE, 51222)        \
  X(ID_CMD_DYNAMIC_PLACEHOLDER, 51300) \
  X(ID_CMD_DYNAMIC_FIRST, 51301)       \
  X(ID_CMD_NEW_WORKSTATION_GROUP, 51211) \
  X(ID_CMD_NEW_WORKSTATION, 51212)    \
  X(ID_CMD_PART_REMOVE_GROUP, 32800)  \
  X(ID_CMD_PART_ADD_GROUP_FIRST, 40002) \
  X(ID_CMD_PART_REMOVE_GROUP_FIRST, 41027)

// Turns one entry of a list into a constant of the given number, so X(IDS_NEW_GROUP_NAME, 2000,
// "%d") becomes IDS_NEW_GROUP_NAME with the value 2000. The signature argument is dropped here and
// only reaches the declaration table further down. Being inline constexpr, each constant is a
// single entity shared by every file that includes the header, and it can serve in switch labels
// and other constant expressions. A name listed twice fails to compile as a redefinition. Two
// names with the same number compile without complaint, which is how a command text can share its
// command's number.
#define GATRIX_DECLARE_STRING_ID(name, id, signature) inline constexpr uint32_t name = id;
GATRIX_STRING_IDS(GATRIX_DECLARE_STRING_ID)
#undef GATRIX_DECLARE_STRING_ID

#define GATRIX_DECLARE_COMMAND_ID(name, id) inline constexpr uint32_t name = id;
GATRIX_COMMAND_IDS(GATRIX_DECLARE_COMMAND_ID)
#undef GATRIX_DECLARE_COMMAND_ID

// The node menus: sub-menu n of menu 202 belongs to the node kind whose menu index is n.
inline constexpr uint32_t IDR_NODE_MENU = 202;
// Number of sub-menus that node kinds index in menu IDR_NODE_MENU. Under the rule above, a valid
// menu index runs from 0 to 9. A node kind given an index of 10 or more falls outside this count,
// so code that walks or checks the sub-menus against kNodeMenuCount will not reach it. Raising the
// count only makes sense together with the menu resource gaining sub-menus at the new positions,
// since sub-menu n is found by its position alone.
inline constexpr int kNodeMenuCount = 10;

// The node images: three blocks of ten 16x16 images side by side, one block per folded
// check-out state (not checked out, checked out by the current user, any other state).
inline constexpr uint32_t IDB_NODE_IMAGES = 201;
// Width and height in pixels of each square image in the IDB_NODE_IMAGES strip. Because the images
// sit side by side, an image's left edge is its index times this size, and every image starts at
// the top row of the strip.
inline constexpr int kNodeImageSize = 16;
// Images in each block, one per node image position. An image offset within a block therefore runs
// from 0 to 9. A kind needing an eleventh image cannot fit without widening every block, because
// each block is laid out with the same ten positions.
inline constexpr int kNodeImagesPerState = 10;
// Blocks in the strip, one per folded check-out state, so the strip holds 3 * 10 = 30 images and
// measures 480 by 16 pixels. For block b (0 to 2) and image k (0 to 9), the image index is b *
// kNodeImagesPerState + k, and its left edge lies at index * kNodeImageSize. For example, block 1
// with image 4 gives index 14 and a left edge at 224. Every state other than the first two folds
// into block 2, so this count stays 3 however many check-out states exist.
inline constexpr int kNodeImageStates = 3;

// One row of the string list's run-time description: the number, the spelled name and the expected
// directives of one entry. Code can thus compare each built resource text with what its callers
// pass, without a second hand-kept copy of the list.
struct StringIdDeclaration {
  // The same number as the constant of that name. Every listed string id lies between 1000 and
  // 65535, which keeps it inside the 1 to 65535 range that ParseId accepts in the resource
  // sources. A new entry above 65535 would still compile here but could not be written in a source
  // file.
  uint32_t id;
  // The identifier spelled out by the preprocessor's # operator, for example
  // "IDS_PASSWORD_TOO_SHORT" for 5521, so a report can name an entry exactly as the code writes
  // it. It points at a string literal, which lives for the whole run of the program, so a row
  // never dangles, however long it is kept.
  const char* name;
  // The directives a caller fills in, run together with no separator and in argument order, with
  // "" for a text that is never formatted. Two notations occur: printf directives such as "%s%d%d"
  // (IDS_OC_PERMS1_CHANGED: group, old level, new level) or "%X", and numbered inserts such as
  // "%1", "%1!d!" or "%1%2%3". Code that reads a signature must split on either form. For
  // instance, "%1!d!%2!s!%3!s!%4!s!" for IDS_AUDIT_APPROVAL_GROUP names four arguments, the first
  // an integer and the other three strings. "%1!d!%2!d!" for IDS_AUDIT_MIN_PASSWORD_LENGTH names
  // two integers: the old value, then the new one.
  const char* signature;
};

inline constexpr StringIdDeclaration kStringIdDeclarations[] = {
#define GATRIX_STRING_ID_ENTRY(name, id, signature) {id, #name, signature},
    GATRIX_STRING_IDS(GATRIX_STRING_ID_ENTRY)
#undef GATRIX_STRING_ID_ENTRY
};

// One row of the command list's run-time description. Commands carry no signature, because their
// list gives each entry only a name and a number.
struct CommandIdDeclaration {
  // The command's number, equal to the constant of that name. Where the string list has an
  // IDS_CMD_ entry of the same number, that string holds the command's text, as with 49200 for
  // changing the password or 51210 for a new group. ID_CMD_RELOAD (49218), ID_CMD_HELP (49245),
  // ID_CMD_MEMBER_NONE (51222) and ID_CMD_PART_REMOVE_GROUP (32800) have no string of their own
  // number in the list. So looking up a command's text by its number fails for these, and any
  // caller must allow for that.
  uint32_t id;
  // The command's identifier as spelled in the list, produced by the # operator in the same way as
  // the string rows' names. It is a string literal that lasts for the whole program.
  const char* name;
};

// One row per command entry, in list order, which is not ascending: 51300 and 51301 come before
// 51211, and 32800, 40002 and 41027 close the list. For the run-time range, only
// ID_CMD_DYNAMIC_FIRST itself is listed. A command number given to a menu built at run time, 51302
// say, therefore has no row, and a search that finds none is expected for such numbers. Some
// command numbers equal string numbers: 51300 is also IDS_CMD_NO_USER, and 51301 is also
// IDS_PART_REMOVE_GROUP. A check that mixes both arrays will therefore see these numbers twice.
inline constexpr CommandIdDeclaration kCommandIdDeclarations[] = {
#define GATRIX_COMMAND_ID_ENTRY(name, id) {id, #name},
    GATRIX_COMMAND_IDS(GATRIX_COMMAND_ID_ENTRY)
#undef GATRIX_COMMAND_ID_ENTRY
};
