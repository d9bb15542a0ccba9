// The command codes and field identifiers, named once. A command code is a
// keypad button's control identifier (its primary command) or that identifier
// plus 100 (the shifted command printed above the button). Plain macros,
// because the resource compiler reads this file too.
#pragma once

// Primary commands: the buttons' identifiers.
#define ID_EXIT 1001
#define ID_RECIPROCAL 1002
#define ID_SQRT 1003
#define ID_LOG 1004
#define ID_LN 1005
#define ID_X_Y 1006
#define ID_DOWN 1007
#define ID_SIN 1008
#define ID_COS 1009
#define ID_TAN 1010
#define ID_ALT 1011
#define ID_FACT 1012
#define ID_STO 1013
#define ID_RCL 1014
#define ID_CMB 1015
#define ID_ENTER 1016
#define ID_CHS 1017
#define ID_EXP 1018
#define ID_BACK 1019
#define ID_SUBTRACT 1020
#define ID_7 1021
#define ID_8 1022
#define ID_9 1023
#define ID_ADD 1024
#define ID_4 1025
#define ID_5 1026
#define ID_6 1027
#define ID_MULTIPLY 1028
#define ID_1 1029
#define ID_2 1030
#define ID_3 1031
#define ID_DIVIDE 1032
#define ID_0 1033
#define ID_POINT 1034
#define ID_LAST_X 1035

// Shifted commands.
#define ID_ABOUT 1101
#define ID_POWER 1102
#define ID_SQUARE 1103
#define ID_TEN_TO_X 1104
#define ID_E_TO_X 1105
#define ID_X_Z 1106
#define ID_UP 1107
#define ID_ASIN 1108
#define ID_ACOS 1109
#define ID_ATAN 1110
#define ID_ALT_ALT 1111 // "alt" while armed: disarm
#define ID_MOD 1112
#define ID_DEC 1113
#define ID_OCT 1114
#define ID_HEX 1115
#define ID_ALT_ENTER 1116 // "enter" while armed: "enter" once
#define ID_FIX 1117
#define ID_ENG 1118
#define ID_CLST 1119
#define ID_R_TO_D 1120
#define ID_HEX_A 1121
#define ID_HEX_B 1122
#define ID_HEX_C 1123
#define ID_D_TO_R 1124
#define ID_HEX_D 1125
#define ID_HEX_E 1126
#define ID_HEX_F 1127
#define ID_R_TO_P 1128
#define ID_DEG 1129
#define ID_RAD 1130
#define ID_GRAD 1131
#define ID_P_TO_R 1132
#define ID_PI 1133
#define ID_E 1134
#define ID_X_T 1135

// The seven fields of the keypad window.
#define ID_FIELD_X 1201
#define ID_FIELD_Y 1202
#define ID_FIELD_Z 1203
#define ID_FIELD_T 1204
#define ID_FIELD_ALT 1205
#define ID_FIELD_ANGLE 1206
#define ID_FIELD_BASE 1207
