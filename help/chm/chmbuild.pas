{ Compiles an HTML Help project into a .chm beside it: chmbuild PROJECT.hhp
  Any error or warning of the compiler fails the build and leaves no .chm, so a missing topic or anchor
  never ships. }
program chmbuild;

{$mode objfpc}{$H+}

uses
  {$ifdef unix}cwstring, {$endif}Classes, SysUtils, chmfilewriter;

var
  Failed: Boolean = False;

procedure Report(Project: TChmProject; Kind: TChmProjectErrorKind; Msg: String; DetailLevel: Integer = 0);
begin
  if Kind in [chmerror, chmwarning] then
  begin
    Failed := True;
    WriteLn(StdErr, 'chmbuild: ', ChmErrorKindText[Kind], ': ', Msg);
  end;
end;

var
  Project: TChmProject;
  OutputPath: String;
  Output: TFileStream;
begin
  if ParamCount <> 1 then
  begin
    WriteLn(StdErr, 'usage: chmbuild PROJECT.hhp');
    Halt(2);
  end;
  Project := TChmProject.Create;
  Project.OnError := @Report;
  Project.LoadFromhhp(ParamStr(1), False);
  // The project, contents and index are in the ANSI code page of the file's language, which the viewer
  // reads them in; the keyword index stores them as UTF-16 converted from that code page.
  case Project.LocaleID of
    $0411: DefaultSystemCodePage := 932;
  else
    DefaultSystemCodePage := 1252;
  end;
  OutputPath := Project.ProjectDir + Project.OutputFileName;
  Output := TFileStream.Create(OutputPath, fmCreate);
  Project.WriteChm(Output);
  Output.Free;
  Project.ShowUndefinedAnchors;
  Project.Free;
  if Failed then
  begin
    DeleteFile(OutputPath);
    Halt(1);
  end;
end.
