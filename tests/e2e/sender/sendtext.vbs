' Calls the conversation sender late-bound, by its ProgID, the way a script would.
' Usage: cscript //nologo sendtext.vbs <case>; prints "created" or the creation error, then "err=<number>".
Option Explicit
Dim sender, text, send, keep
On Error Resume Next
Set sender = CreateObject("Talbrook.Class1")
If Err.Number <> 0 Then
    WScript.Echo "create=" & Err.Number
    WScript.Quit 3
End If
WScript.Echo "created"
' Chr(183) is the middle dot under code page 1252; this platform's VBScript has no ChrW.
Select Case WScript.Arguments(0)
    Case "nick"
        sender.SendText "/nick " & Chr(183) & "$4Sam", True, True
    Case "text-only"
        sender.SendText "abc"
    Case "with-send"
        sender.SendText "abc", True
    Case "without-focus"
        sender.SendText "abc", False, False
    Case "variables"
        text = "/nick Sam"
        send = True
        keep = True
        sender.SendText text, send, keep
        WScript.Echo "after=" & text & "|" & send & "|" & keep
    Case "numbers"
        sender.SendText "x", 1, -1
    Case "too-long"
        sender.SendText String(32768, "a"), True, True
End Select
WScript.Echo "err=" & Err.Number
